#include "ColorSchemePreference.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace desktop {
namespace {

// Long enough for a running portal.
constexpr int kAnswerTimeoutMs = 500;

// The value inside VALUE, however many variants wrap it (Read wraps it
// once more than ReadOne).
QVariant unwrapped(QVariant value)
{
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

bool desktopPrefersDark()
{
    const QString name = QStringLiteral("zentravo-color-scheme");
    bool dark = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            for (const char *method : {"ReadOne", "Read"}) {
                QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                    QStringLiteral("org.freedesktop.portal.Settings"), QLatin1String(method));
                call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
                // A portal that is not running is not started for this
                // question: the start does not wait for it, and no portal
                // means light.
                call.setAutoStartService(false);
                const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
                if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                    const QVariant value = unwrapped(answer.arguments().constFirst());
                    bool ok = false;
                    const unsigned scheme = value.toUInt(&ok);
                    // 0 is no preference, 1 dark, 2 light.
                    dark = ok && scheme == 1;
                    break;
                }
                // An older portal has no ReadOne; any other failure ends the asking.
                if (answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
                    break;
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return dark;
}

} // namespace desktop
