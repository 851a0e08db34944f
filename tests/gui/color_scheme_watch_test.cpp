// The desktop's colour scheme while the program runs, from a stand-in
// portal on a session bus of the test's own.
#include "StandInBus.h"
#include "desktop/ColorSchemePreference.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The process's session bus is the test's own from the start.
class OwnBus : public ::testing::Environment {
public:
    void SetUp() override { bus = std::make_unique<testsupport::StandInBus>(); }
    void TearDown() override { bus.reset(); }
    static inline std::unique_ptr<testsupport::StandInBus> bus;
};
const auto *const ownBus = ::testing::AddGlobalTestEnvironment(new OwnBus);

// A portal's SettingChanged of NAME_SPACE's KEY to VALUE, as another
// client of the bus sends it.
void sendSettingChanged(QDBusConnection sender, const QString &nameSpace, const QString &key, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    sender.send(signal);
}

// Sends by SEND until SEEN holds, within 10 s: the bus takes the watch's
// match rule, and QtDBus learns the portal's owner, in their own time.
bool sendUntil(const std::function<void()> &send, const std::function<bool()> &seen)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        send();
        if (QTest::qWaitFor(seen, 200))
            return true;
    }
    return false;
}

TEST(ColorSchemeWatch, TellsEachChangeOfTheAppearanceSchemeOnce)
{
    ASSERT_TRUE(OwnBus::bus->isUp());
    QDBusConnection portalSide = OwnBus::bus->otherClient();
    testsupport::StandInPortal portal(portalSide, 2);
    desktop::ColorSchemeWatch watch(false);
    QSignalSpy changes(&watch, &desktop::ColorSchemeWatch::changed);
    // A signal the portal's side sends after the others: once it is in,
    // so is every one sent before it.
    testsupport::LauncherEntryWatch marks(QDBusConnection::sessionBus());
    const auto mark = [&] {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/mark"), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        signal << QStringLiteral("mark") << QVariantMap();
        portalSide.send(signal);
        const qsizetype before = marks.updates.size();
        return QTest::qWaitFor([&] { return marks.updates.size() > before; }, 10000);
    };

    ASSERT_TRUE(sendUntil([&] { portal.changeColorScheme(1); }, [&] { return changes.size() == 1; }));
    EXPECT_TRUE(changes.at(0).at(0).toBool());

    // Only the appearance's color-scheme counts, not another namespace's
    // or key's; dark again is no change; 0 (no preference) and 2 are light.
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    sendSettingChanged(portalSide, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
    sendSettingChanged(portalSide, appearance, QStringLiteral("accent-color"), 2);
    portal.changeColorScheme(1);
    portal.changeColorScheme(0);
    portal.changeColorScheme(2);
    ASSERT_TRUE(mark());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.at(1).at(0).toBool());

    portal.changeColorScheme(1);
    ASSERT_TRUE(mark());
    ASSERT_EQ(changes.size(), 3);
    EXPECT_TRUE(changes.at(2).at(0).toBool());
}

} // namespace
