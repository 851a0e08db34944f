#include "web/OwnPages.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

// One QApplication for every test of an executable: gui tests run on Qt's
// offscreen platform, unit tests never show anything. The web engine runs
// as in the program: all of a profile's views in one renderer process per
// site, which puts the program's own pages and the site's pages in one
// process.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    web::registerOwnPageScheme();
    static char engineArgs[] = "--webEngineArgs";
    static char processPerSite[] = "--process-per-site";
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(engineArgs);
    arguments.push_back(processPerSite);
    arguments.push_back(nullptr);
    int count = argc + 2;
    QApplication app(count, arguments.data());
    return RUN_ALL_TESTS();
}
