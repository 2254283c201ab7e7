// The one entry point of the desktop program's test executable: the widgets under test
// need a QApplication for the whole run. Without a platform named, the tests run on the
// offscreen one (listing the tests needs no display either).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
