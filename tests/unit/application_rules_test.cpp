#include "app/ApplicationTitle.h"
#include "widgets/ErrorBox.h"
#include "desktop/ConnectionProbe.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/OwnEnvironment.h"
#include "desktop/SingleInstance.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace app;
using namespace desktop;

TEST(ApplicationTitle, ComesFromTheExecutableName)
{
    // The title is the file name up to its first dot, with the first letter raised and the rest
    // lowered: /home/u/my.setup.exe gives "my", then "My", and MAINPROG gives "Mainprog". Nothing
    // stands before the dot of .hidden, so its title is empty. É shows that letters beyond ASCII
    // change case too.
    const struct {
        const char *path, *title;
    } cases[] = {
        {"/usr/bin/zentravo", "Zentravo"},
        {"/opt/MAINPROG", "Mainprog"},
        {"/home/u/my.setup", "My"},
        {"/home/u/my.setup.exe", "My"},
        {"zentravo-anna", "Zentravo-anna"},
        {"/x/ÉCOLE.bin", "École"},
        {"/x/a", "A"},
        {"/x/.hidden", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(applicationTitleFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

TEST(SingleInstance, EachTitleHasItsOwnValidBusName)
{
    // A UTF-8 byte that is no ASCII letter or digit becomes "_" and its two hex digits, and so
    // does a leading digit: É is the bytes c3 89, and the 2 of "2go" is 32. The underscore is
    // escaped as well, to _5f; otherwise the title "Zentravo_2danna" would get the same name as
    // "Zentravo-anna", whose hyphen becomes _2d.
    const struct {
        const char *title, *name;
    } cases[] = {
        {"Zentravo", "org.zentravo.desktop.Zentravo"},
        {"Zentravo-anna", "org.zentravo.desktop.Zentravo_2danna"},
        {"Zentravo_2danna", "org.zentravo.desktop.Zentravo_5f2danna"},
        {"2go", "org.zentravo.desktop._32go"},
        {"École", "org.zentravo.desktop._c3_89cole"},
        {"A b.c", "org.zentravo.desktop.A_20b_2ec"},
        {"", "org.zentravo.desktop._"},
    };
    // A bus name: elements of letters, digits, "_" and "-", none starting
    // with a digit, at most 255 characters.
    const QRegularExpression valid(QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
    for (const auto &c : cases) {
        const QString name = SingleInstance::busNameFor(QString::fromUtf8(c.title));
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.title;
        EXPECT_TRUE(valid.match(name).hasMatch()) << c.title;
    }
    // Long titles are cut to the bus's limit and still told apart.
    const QString longA = QString(300, QLatin1Char('a')), longB = longA + QLatin1Char('b');
    // The titles have 300 and 301 characters and differ only in the last one, so cutting alone
    // would give both the same name.
    const QString nameA = SingleInstance::busNameFor(longA), nameB = SingleInstance::busNameFor(longB);
    EXPECT_LE(nameA.size(), 255);
    EXPECT_LE(nameB.size(), 255);
    EXPECT_NE(nameA, nameB);
    EXPECT_TRUE(valid.match(nameA).hasMatch());
}

// Whatever a crash, a power cut, another host or a careless hand left where
// the profile's lock lives, a start without a session bus (the lock alone
// decides) runs; a second
// claim while the first one runs is refused, and the lock goes with the
// object that holds it. Nothing outside the folder is touched.
TEST(SingleInstance, OnlyARunningClaimHoldsTheProfileLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Targets for the links below. The first must keep its text and the second must not come into
    // being, which shows that a claim does not write through a link.
    const QString outside = dir.filePath("outside.txt"), missing = dir.filePath("made-through-a-link");
    // Each leave function puts something at the lock's path before the first claim. The process id
    // 2147483646 is above the highest one Linux gives out, so no running process can match it.
    const struct {
        const char *name;
        std::function<void(const QString &lock)> leave;
    } cases[] = {
        {"nothing", [](const QString &) {}},
        {"an empty file", [](const QString &lock) { testsupport::writeFile(lock, {}); }},
        {"garbage", [](const QString &lock) { testsupport::writeFile(lock, QByteArray("\xff\x00garbage\n", 10)); }},
        {"another host's lock", [](const QString &lock) { testsupport::writeFile(lock, "4242\nZentravo\nother-host.example\n"); }},
        {"a dead process's lock", [](const QString &lock) { testsupport::writeFile(lock, "2147483646\nZentravo\n\n"); }},
        {"a folder", [](const QString &lock) {
             // A folder with a file in it cannot be taken away by a plain unlink or rmdir, and the
             // claim must succeed all the same.
             QDir().mkpath(lock);
             testsupport::writeFile(lock + "/inside", "kept");
         }},
        {"a link to a file elsewhere", [&](const QString &lock) {
             testsupport::writeFile(outside, "not to be changed");
             QFile::link(outside, lock);
         }},
        {"a dangling link", [&](const QString &lock) { QFile::link(missing, lock); }},
        {"a FIFO", [](const QString &lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A numbered folder for each case, so that no lock is left over from the case before.
        const QString folder = dir.filePath(QStringLiteral("profile%1/web-profile").arg(++n));
        QDir().mkpath(folder);
        c.leave(folder + "/" + SingleInstance::lockFileName);
        const QFileInfo left(folder + "/" + SingleInstance::lockFileName);
        {
            // The scope ends both objects before the next claim, which can be the first again only
            // if the lock was given up with them.
            SingleInstance first(QStringLiteral("Zentravo"), folder, false);
            ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
            SingleInstance second(QStringLiteral("Zentravo"), folder, false);
            EXPECT_EQ(second.claim(), SingleInstance::Claim::AlreadyRunning);
        }
        SingleInstance again(QStringLiteral("Zentravo"), folder, false);
        EXPECT_EQ(again.claim(), SingleInstance::Claim::First);
        EXPECT_EQ(QFileInfo(folder + "/" + SingleInstance::lockFileName).isSymLink(), left.isSymLink());
    }
    EXPECT_EQ(testsupport::readFile(outside), "not to be changed");
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A profile folder not made yet is made.
    SingleInstance fresh(QStringLiteral("Zentravo"), dir.filePath("new/web-profile"), false);
    EXPECT_EQ(fresh.claim(), SingleInstance::Claim::First);
    EXPECT_TRUE(QFileInfo(dir.filePath("new/web-profile")).isDir());
}

TEST(ErrorBoxText, EndsWithAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    // A stop is added when the last character's code is above that of "." (0x2e): "d" is 0x64, "3"
    // is 0x33 and "/" is 0x2f, the very next one. "!" (0x21), ")" (0x29) and the stop itself are
    // not above it, and an empty message has no last character.
    const struct {
        const char *message, *shown;
    } cases[] = {
        {"Resource MYTEXT not found", "Resource MYTEXT not found."},
        {"JPEG error #53", "JPEG error #53."},
        {"Stream write error.", "Stream write error."},
        {"Done!", "Done!"},
        {"(x)", "(x)"},
        {"", ""},
        {"path/", "path/."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(widgets::withFinalStop(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ConnectionProbe, NeedsADefaultRouteOnAnUpInterfaceOtherThanLoopback)
{
    const QString header = QStringLiteral("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n");
    const QString v4Default = header + QStringLiteral("eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n");
    // Up like the default route, but its destination and mask are not zero, so it leads only to
    // the local network.
    const QString v4Lan = header + QStringLiteral("eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n");
    const QString v4OnLoopback = header + QStringLiteral("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n");
    const QString zeros(32, QLatin1Char('0'));
    const QString v6Default = zeros + QStringLiteral(" 00 ") + zeros + QStringLiteral(" 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n");
    const QString v6Rejected = zeros + QStringLiteral(" 00 ") + zeros + QStringLiteral(" 00 ") + zeros + QStringLiteral(" ffffffff 00000001 00000000 00200200       lo\n");
    // These take the place of asking the system about an interface, so the results do not depend
    // on the machine's network.
    const auto up = [](const QString &) { return true; };
    const auto down = [](const QString &) { return false; };

    EXPECT_TRUE(ConnectionProbe::hasDefaultRoute(v4Default, {}, up));
    EXPECT_FALSE(ConnectionProbe::hasDefaultRoute(v4Default, {}, down));
    EXPECT_FALSE(ConnectionProbe::hasDefaultRoute(v4Lan, {}, up));
    EXPECT_FALSE(ConnectionProbe::hasDefaultRoute(v4OnLoopback, {}, up));
    EXPECT_TRUE(ConnectionProbe::hasDefaultRoute(header, v6Default, up));
    EXPECT_FALSE(ConnectionProbe::hasDefaultRoute(header, v6Rejected, up));
    EXPECT_FALSE(ConnectionProbe::hasDefaultRoute({}, {}, up));
}

TEST(OwnEnvironment, ChildrenGetEachVariableAsItWasBeforeTheProgramSetIt)
{
    // What the program set for itself is taken back for its children: a
    // variable it added goes, one it changed has its value again, and one
    // set again since (a test's own bus, the user's choice) stays as it is.
    qputenv("ZENTRAVO_TEST_CHANGED", "the user's");
    qunsetenv("ZENTRAVO_TEST_ADDED");
    qunsetenv("ZENTRAVO_TEST_SET_AGAIN");
    {
        OwnEnvironment own;
        own.set("ZENTRAVO_TEST_CHANGED", "the program's");
        own.set("ZENTRAVO_TEST_ADDED", "the program's");
        own.set("ZENTRAVO_TEST_SET_AGAIN", "the program's");
        qputenv("ZENTRAVO_TEST_SET_AGAIN", "set since");
        EXPECT_EQ(qgetenv("ZENTRAVO_TEST_CHANGED"), "the program's");
        const QProcessEnvironment children = own.forChildren();
        EXPECT_EQ(children.value(QStringLiteral("ZENTRAVO_TEST_CHANGED")), QStringLiteral("the user's"));
        EXPECT_FALSE(children.contains(QStringLiteral("ZENTRAVO_TEST_ADDED")));
        EXPECT_EQ(children.value(QStringLiteral("ZENTRAVO_TEST_SET_AGAIN")), QStringLiteral("set since"));
        EXPECT_EQ(children.value(QStringLiteral("PATH")), QString::fromLocal8Bit(qgetenv("PATH")));
    }
    for (const char *name : {"ZENTRAVO_TEST_CHANGED", "ZENTRAVO_TEST_ADDED", "ZENTRAVO_TEST_SET_AGAIN"})
        qunsetenv(name);
}

TEST(OwnEnvironment, IsTheOnlyWayTheProgramsSetAVariableForThemselves)
{
    // A variable set any other way (qputenv, setenv, putenv) would reach the
    // browser that xdg-open starts, or the program started again. Taking one
    // out of the environment is the program's own business and is allowed.
    const QRegularExpression setting(QStringLiteral(R"re(\b(qputenv|setenv|putenv)\s*\()re"));
    const QString own = QStringLiteral(ZENTRAVO_SOURCE_DIR "/src/desktop/OwnEnvironment.cpp");
    int sources = 0;
    for (const char *folder : {"/src", "/tools/brand", "/tools/copy"}) {
        QDirIterator files(QStringLiteral(ZENTRAVO_SOURCE_DIR) + QLatin1String(folder), {"*.h", "*.cpp", "*.in"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            ++sources;
            if (path == own)
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const auto found = setting.match(QString::fromUtf8(file.readAll()));
            EXPECT_FALSE(found.hasMatch()) << path.toStdString() << " sets a variable past OwnEnvironment: "
                                           << found.captured(0).toStdString();
        }
    }
    EXPECT_GT(sources, 100);
}

TEST(DesktopHandOff, StartsXdgOpenWithTheAddressAsItsOneArgument)
{
    // A recording xdg-open first on PATH: it writes each argument it was
    // given, NUL-terminated, and nothing in an address may reach a shell.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString recorded = dir.filePath(QStringLiteral("arguments"));
    const QString recorder = dir.filePath(QStringLiteral("xdg-open"));
    testsupport::writeFile(recorder, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1.part'\n"
                                                    "mv '%1.part' '%1'\n")
                                         .arg(recorded)
                                         .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    const QString startedIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    const OwnEnvironment environment;
    XdgOpen xdgOpen(environment);
    for (const QString &address : {QStringLiteral("https://www.paypal.example/row/mrb/pal=ZT7Q2M4K9XW3B"),
                                   QStringLiteral("mailto:a\"b;c$(touch x)@example.test"),
                                   QStringLiteral("https://x.example/?a=1&b='2' | touch x; `touch x`")}) {
        SCOPED_TRACE(address.toStdString());
        QFile::remove(recorded);
        xdgOpen.handOff(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recorded); }, 10000));
        EXPECT_EQ(testsupport::readFile(recorded), address.toUtf8() + '\0');
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
    QDir::setCurrent(startedIn);
    qputenv("PATH", path);
}
