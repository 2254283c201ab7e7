// The one entry point of the card-rule test program: the widgets of the terminal and the
// desktop program need a QApplication. Started as "--generate FILE PERIOD [STATUS NIP]" it
// is instead the desktop program's generator of the two-program tests (cards made with
// STATUS, 08:00-17:00, for employee NIP alone); as "--payroll FILE PERIOD" its payroll run;
// as "--save-and-pay FILE PERIOD" a clerk who saves a department and then runs the payroll;
// as "--correct FILE TCID CHANGE [TCID CHANGE ...]" a clerk who changes cards on their day
// sheets (a status, fields by name, a move, a delete: see RunCorrections).
#include <QApplication>
#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

int RunGenerator(const QStringList& args);
int RunPayroll(const QString& dataFile, const QString& period, bool saveFirst);
int RunCorrections(const QString& dataFile, const QStringList& cardsAndStatuses);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--generate") == 0) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return RunGenerator(args);
    }
    if (argc == 4 && (std::strcmp(argv[1], "--payroll") == 0 || std::strcmp(argv[1], "--save-and-pay") == 0))
        return RunPayroll(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          std::strcmp(argv[1], "--save-and-pay") == 0);
    if (argc >= 5 && std::strcmp(argv[1], "--correct") == 0) {
        QStringList args;
        for (int i = 3; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return RunCorrections(QString::fromLocal8Bit(argv[2]), args);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
