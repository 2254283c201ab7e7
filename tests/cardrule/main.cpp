// The one entry point of the card-rule test program: the widgets of the terminal and the
// desktop program need a QApplication. Started as "--generate FILE PERIOD" it is instead
// the desktop program's generator of the two-program test.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int RunGenerator(const QString& dataFile, const QString& period);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0)
        return RunGenerator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
