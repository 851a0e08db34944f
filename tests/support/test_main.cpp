#include "CrashStack.h"
#include "web/page/EngineArguments.h"
#include "web/page/EngineDrawing.h"
#include "web/recovery/OwnPages.h"

#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// One QApplication for every test of an executable: gui tests run on Qt's
// offscreen platform, unit tests never show anything. The web engine starts
// with the program's own switches (web::engineArguments()) and draws as
// the program would on this display (web::EngineDrawing).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::printStackOnCrash();
    web::registerOwnPageScheme();
    std::vector<char *> arguments = web::engineArguments(argc, argv);
    int count = int(arguments.size()) - 1;
    web::EngineDrawing drawing = web::EngineDrawing::chooseBeforeApplication();
    QApplication app(count, arguments.data());
    drawing.chooseWithApplication();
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
