#pragma once

#include "web/policy/SiteOrigins.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QWebEngineNotification;
class QWebEnginePage;
class QWebEngineProfile;

namespace desktop {
class DesktopNotifications;
}

namespace web {

// The profile's presenter of the site's notifications: each one a page of
// the site's own origins shows goes to the desktop (DesktopNotifications),
// and the desktop's answers come back to the page: the user's click
// (QWebEngineNotification::click()) and the bubble's end; the page's own
// close takes the bubble away. A notification of any other origin is
// dropped (the permission is refused them already).
//
// The engine does not say which page sent a notification: every page of
// the profile marks the tag of the notifications its documents make with
// the page's number (watchPage()), and the mark is read off here.
class SiteNotifications : public QObject {
    Q_OBJECT
public:
    SiteNotifications(QWebEngineProfile *profile, const SiteOrigins &origins,
                      desktop::DesktopNotifications *desktop, QObject *parent);
    ~SiteNotifications() override;

    // Marks the notifications of PAGE's documents as PAGE's.
    void watchPage(QWebEnginePage *page);

    // The page that sent the notification tagged TAG, if it still lives.
    QWebEnginePage *pageOfTag(const QString &tag) const;

    // Shows NOTIFICATION on the desktop when its origin is the site's.
    void present(std::unique_ptr<QWebEngineNotification> notification);

signals:
    // A notification of PAGE (null when no page is known) went to the desktop.
    void shown(QWebEnginePage *page);
    // The user clicked a notification of PAGE (null when no page is known).
    void clicked(QWebEnginePage *page);

private:
    struct Shown;
    void end(quint64 number);

    SiteOrigins origins_;
    desktop::DesktopNotifications *desktop_;
    QList<QPointer<QWebEnginePage>> pages_;
    QHash<quint64, std::shared_ptr<Shown>> shown_;
};

} // namespace web
