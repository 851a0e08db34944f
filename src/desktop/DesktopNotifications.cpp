#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace desktop {
namespace {

constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr auto kInterface = "org.freedesktop.Notifications";

QDBusMessage serviceCall(const char *method)
{
    return QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                                          QLatin1String(method));
}

} // namespace

DesktopNotifications::DesktopNotifications(Sender sender, QObject *parent)
    : QObject(parent), sender_(std::move(sender))
{
}

QString DesktopNotifications::escapedBody(const QString &body) { return body.toHtmlEscaped(); }

bool DesktopNotifications::connectToService()
{
    if (connected_)
        return *connected_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    connected_ = bus.isConnected();
    if (!*connected_)
        return false;
    bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(serviceCall("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        if (reply.isValid())
            bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
    });
    return true;
}

quint64 DesktopNotifications::show(const QString &summary, const QString &body)
{
    const quint64 number = ++lastNumber_;
    if (!connectToService()) {
        QMetaObject::invokeMethod(this, [this, number] { emit lost(number); }, Qt::QueuedConnection);
        return number;
    }
    QDBusMessage call = serviceCall("Notify");
    const QVariantMap hints{{QStringLiteral("desktop-entry"), sender_.desktopEntry}};
    call << sender_.applicationName << uint(0) << sender_.iconName << summary
         << (bodyMarkup_ ? escapedBody(body) : body) << QStringList{QStringLiteral("default"), QStringLiteral("Show")}
         << hints << int(-1);
    pending_.insert(number);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, number](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        const bool stillWanted = pending_.remove(number);
        const QDBusPendingReply<uint> reply = *answer;
        if (!reply.isValid()) {
            if (stillWanted)
                emit lost(number);
            return;
        }
        const uint id = reply.value();
        if (!stillWanted) {
            // Closed before the service said which it was.
            QDBusMessage close = serviceCall("CloseNotification");
            close << id;
            QDBusConnection::sessionBus().asyncCall(close);
            return;
        }
        serverIds_.insert(number, id);
        numbers_.insert(id, number);
    });
    return number;
}

void DesktopNotifications::close(quint64 number)
{
    if (pending_.remove(number))
        return;
    const auto id = serverIds_.find(number);
    if (id == serverIds_.end())
        return;
    QDBusMessage call = serviceCall("CloseNotification");
    call << *id;
    forget(number);
    QDBusConnection::sessionBus().asyncCall(call);
}

void DesktopNotifications::forget(quint64 number)
{
    numbers_.remove(serverIds_.value(number));
    serverIds_.remove(number);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    const auto number = numbers_.find(id);
    if (number != numbers_.end() && action == QLatin1String("default"))
        emit activated(*number);
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    const auto number = numbers_.find(id);
    if (number == numbers_.end())
        return;
    const quint64 closedNumber = *number;
    forget(closedNumber);
    emit closed(closedNumber);
}

} // namespace desktop
