#include "CrashStack.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The unit tests of the lower layers: no widgets, no web engine, no display;
// a core application for the event loop some of them wait in.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::printStackOnCrash();
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
