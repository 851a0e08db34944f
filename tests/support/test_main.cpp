#include "CrashStack.h"
#include "app/Application.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// One application for every test of an executable, made as the program
// makes its own (app::Application): gui tests run on Qt's offscreen
// platform, unit tests never show anything. The pages' colours do not
// follow the machine's desktop.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::printStackOnCrash();
    app::Application application(argc, argv, [] { return false; });
    const int result = RUN_ALL_TESTS();
    if (qEnvironmentVariableIsSet("ZENTRAVO_TEST_END_BEFORE_ENGINE_TEARDOWN")) {
        // Qt WebEngine 6.4 at times crashes in its profile's destructor
        // (ProfileAdapter's) once the profile's pages have loaded and drawn,
        // as the engine tears down at the process's end. The tests that load
        // pages end here, their results written, and leave the rest to the
        // system.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
