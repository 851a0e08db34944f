#include "app/ApplicationTitle.h"
#include "widgets/ErrorBox.h"
#include "desktop/ConnectionProbe.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/SingleInstance.h"

#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

using namespace app;
using namespace desktop;

TEST(ApplicationTitle, ComesFromTheExecutableName)
{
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
    const QString nameA = SingleInstance::busNameFor(longA), nameB = SingleInstance::busNameFor(longB);
    EXPECT_LE(nameA.size(), 255);
    EXPECT_LE(nameB.size(), 255);
    EXPECT_NE(nameA, nameB);
    EXPECT_TRUE(valid.match(nameA).hasMatch());
}

TEST(DefaultErrorHandler, AddsAFullStopOnlyAfterCharactersThatSortAfterIt)
{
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
    const QString v4Lan = header + QStringLiteral("eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n");
    const QString v4OnLoopback = header + QStringLiteral("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n");
    const QString zeros(32, QLatin1Char('0'));
    const QString v6Default = zeros + QStringLiteral(" 00 ") + zeros + QStringLiteral(" 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n");
    const QString v6Rejected = zeros + QStringLiteral(" 00 ") + zeros + QStringLiteral(" 00 ") + zeros + QStringLiteral(" ffffffff 00000001 00000000 00200200       lo\n");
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

TEST(ShellOpen, PassesTheAddressAsOneUnchangedArgument)
{
    for (const QString &address : {QStringLiteral("https://www.paypal.example/row/mrb/pal=ZT7Q2M4K9XW3B"),
                                   QStringLiteral("mailto:a\"b;c$(touch x)@example.test"),
                                   QStringLiteral("https://x.example/?a=1&b='2' | rm -rf ~")}) {
        EXPECT_EQ(handOffCommand(address), (QStringList{QStringLiteral("xdg-open"), address}));
    }
}
