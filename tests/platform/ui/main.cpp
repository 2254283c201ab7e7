// The ui tests run with a QApplication on the offscreen platform, as the programs run.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");   // also when listing the tests at build time
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Salvora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
