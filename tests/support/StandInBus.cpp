#include "StandInBus.h"

#include <QDBusMessage>
#include <QDeadlineTimer>

#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

StandInBus::StandInBus()
{
    // The bus ends with the test, however the test ends.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    const QDeadlineTimer deadline(10000);
    QByteArray printed;
    while (!printed.contains('\n') && !deadline.hasExpired() && daemon_.waitForReadyRead(int(deadline.remainingTime())))
        printed += daemon_.readAllStandardOutput();
    address_ = QString::fromUtf8(printed.trimmed());
    if (!address_.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

StandInBus::~StandInBus()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

QDBusConnection StandInBus::otherClient() const
{
    return QDBusConnection::connectToBus(address_, QStringLiteral("stand-in"));
}

StandInNotificationService::StandInNotificationService(QDBusConnection connection) : connection_(connection)
{
    connection_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
    connection_.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

StandInNotificationService::~StandInNotificationService()
{
    connection_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

QStringList StandInNotificationService::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

uint StandInNotificationService::Notify(const QString &applicationName, uint, const QString &icon,
                                        const QString &summary, const QString &body, const QStringList &actions,
                                        const QVariantMap &hints, int)
{
    shown.append({applicationName, icon, summary, body, actions, hints, ++lastId_});
    return lastId_;
}

void StandInNotificationService::CloseNotification(uint id) { closedByClient.append(id); }

void StandInNotificationService::click(uint id)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    signal << id << QStringLiteral("default");
    connection_.send(signal);
}

void StandInNotificationService::dismiss(uint id)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("NotificationClosed"));
    signal << id << uint(2);
    connection_.send(signal);
}

LauncherEntryWatch::LauncherEntryWatch(QDBusConnection connection)
{
    connection.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                       QStringLiteral("Update"), this, SLOT(onUpdate(QString, QVariantMap)));
}

void LauncherEntryWatch::onUpdate(const QString &application, const QVariantMap &properties)
{
    updates.append({application, properties});
}

StandInPortal::StandInPortal(QDBusConnection connection, uint colorScheme)
    : connection_(connection), colorScheme_(colorScheme)
{
    connection_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots);
    connection_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

QDBusVariant StandInPortal::ReadOne(const QString &nameSpace, const QString &key)
{
    if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        return QDBusVariant(colorScheme_);
    return QDBusVariant(QVariant());
}

QDBusVariant StandInPortal::Read(const QString &nameSpace, const QString &key)
{
    // The older method wraps the value in one more variant.
    return QDBusVariant(QVariant::fromValue(ReadOne(nameSpace, key)));
}

void StandInPortal::changeColorScheme(uint colorScheme)
{
    colorScheme_ = colorScheme;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(colorScheme));
    connection_.send(signal);
}

StandInStatusNotifierWatcher::StandInStatusNotifierWatcher(QDBusConnection connection) : connection_(connection)
{
    connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                   QDBusConnection::ExportAllProperties);
    connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void StandInStatusNotifierWatcher::RegisterStatusNotifierItem(const QString &service)
{
    registeredItems_.append(service);
    emit StatusNotifierItemRegistered(service);
}

void StandInStatusNotifierWatcher::RegisterStatusNotifierHost(const QString &) {}

} // namespace testsupport
