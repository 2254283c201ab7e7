// The entry point of the data-layer tests. The layout's upgrade reads card ids by the card
// rule, as in the programs, which link it.
#include "ado/layout.h"
#include "cardrule.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ado::SetUpgradeFunctions(&cardrule::RegisterIdFunctions);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
