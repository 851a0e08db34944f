#include "ColorSchemePreference.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QStyleHints>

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

// Whether the portal's color-scheme VALUE is dark: 0 is no preference, 1
// dark, 2 light; anything else is light.
bool isDarkScheme(const QVariant &value)
{
    bool ok = false;
    const unsigned scheme = unwrapped(value).toUInt(&ok);
    return ok && scheme == 1;
}

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

} // namespace

bool desktopPrefersDark()
{
    const QString name = QStringLiteral("zentravo-color-scheme");
    bool dark = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            for (const char *method : {"ReadOne", "Read"}) {
                QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                                   QLatin1String(method));
                call << kAppearance << kColorScheme;
                // A portal that is not running is not started for this
                // question: the start does not wait for it, and no portal
                // means light.
                call.setAutoStartService(false);
                const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
                if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                    dark = isDarkScheme(answer.arguments().constFirst());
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

ColorSchemeWatch::ColorSchemeWatch(bool dark, QObject *parent) : QObject(parent), dark_(dark)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QDBusMessage)));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this](Qt::ColorScheme scheme) {
        if (scheme != Qt::ColorScheme::Unknown)
            tell(scheme == Qt::ColorScheme::Dark);
    });
#endif
}

void ColorSchemeWatch::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 3 && arguments.at(0).toString() == kAppearance && arguments.at(1).toString() == kColorScheme)
        tell(isDarkScheme(arguments.at(2)));
}

void ColorSchemeWatch::tell(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    emit changed(dark);
}

} // namespace desktop
