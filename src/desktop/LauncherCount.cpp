#include "LauncherCount.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace desktop {

LauncherCount::LauncherCount(QString desktopEntry)
    : applicationUri_(QStringLiteral("application://%1.desktop").arg(desktopEntry))
{
}

void LauncherCount::show(int count)
{
    if (count == shown_)
        return;
    shown_ = count;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage update = QDBusMessage::createSignal(QStringLiteral("/org/zentravo/zentravo/launcher"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    update << applicationUri_
           << QVariantMap{{QStringLiteral("count"), qint64(count)}, {QStringLiteral("count-visible"), count > 0}};
    bus.send(update);
}

} // namespace desktop
