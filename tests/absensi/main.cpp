// The one entry point of the terminal's test program: the widgets under test need a
// QApplication for the whole run. Without a platform named, the offscreen one is used.
// Started as "--library-saver FILE MILLISECONDS" it is instead the library side of the
// two-process test.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int RunLibrarySaver(const QString& dataFile, int milliseconds);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pindalo"));
    if (argc == 4 && std::strcmp(argv[1], "--library-saver") == 0)
        return RunLibrarySaver(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
