// The one entry point of the terminal's test program: the widgets under test need a
// QApplication for the whole run. Without a platform named, the offscreen one is used.
// Started as "--library-saver FILE ROUNDS" it is instead the library side of the
// two-process test; as "--clock-out FILE NIP yyyy-MM-ddTHH:mm" another terminal where the
// employee clocks out at that moment; as "--shift-saver FILE" the desktop program's save of a
// shift whose days are queued, and their pricing.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int RunLibrarySaver(const QString& dataFile, int rounds);
int RunClockOut(const QString& dataFile, const QString& nip, const QString& at);
int RunShiftSaver(const QString& dataFile);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pindalo"));
    if (argc == 4 && std::strcmp(argv[1], "--library-saver") == 0)
        return RunLibrarySaver(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--clock-out") == 0)
        return RunClockOut(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "--shift-saver") == 0)
        return RunShiftSaver(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
