// Entry point of the variant tests. A QCoreApplication is up, as in the programs,
// so the process locale is the user's and the US text forms must not depend on it.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
