#include "web/OwnPages.h"

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for every test of an executable: gui tests run on Qt's
// offscreen platform, unit tests never show anything.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    web::registerOwnPageScheme();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
