#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace desktop {

// Notifications on the desktop through its notification service
// (org.freedesktop.Notifications on the session bus). Nothing here waits
// for the service: every call is sent and its answer handled when it comes,
// so a missing or hung service costs the bubble and nothing else. The bus
// is first asked at the first notification.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    // Who shows the notifications: the application's name as the desktop
    // shows it, the name of its icon in the icon theme and its desktop
    // entry's id (without ".desktop").
    struct Sender {
        QString applicationName;
        QString iconName;
        QString desktopEntry;
    };

    explicit DesktopNotifications(Sender sender, QObject *parent = nullptr);

    // Shows SUMMARY and BODY (plain text) with a default action; returns the
    // notification's number for close() and the signals, which stays valid
    // until closed() or close().
    quint64 show(const QString &summary, const QString &body);
    // Takes the notification NUMBER off the desktop; the service's answer
    // need not have come yet.
    void close(quint64 number);

    // Escapes BODY for a service that reads markup in it: the site's text
    // shows as it was written and cannot link or load anything.
    static QString escapedBody(const QString &body);

signals:
    // The user clicked the notification (its default action).
    void activated(quint64 number);
    // The service took it off the desktop (expired, dismissed, ...).
    void closed(quint64 number);
    // It never reached the desktop: no service, or the service refused it.
    void lost(quint64 number);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    bool connectToService();
    void forget(quint64 number);

    Sender sender_;
    std::optional<bool> connected_;
    // Whether the service reads markup in the body; assumed until it says.
    bool bodyMarkup_ = true;
    quint64 lastNumber_ = 0;
    QHash<quint64, uint> serverIds_;
    QHash<uint, quint64> numbers_;
    // Shown, with no id from the service yet.
    QSet<quint64> pending_;
};

} // namespace desktop
