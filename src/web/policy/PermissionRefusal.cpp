#include "PermissionRefusal.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

namespace web {

bool grantsPermission(PermissionKind kind, const QUrl &requestingOrigin, const SiteOrigins &siteOrigins)
{
    return kind == PermissionKind::Notifications && siteOrigins.contains(requestingOrigin);
}

void answerPermissions(QWebEnginePage *page, const SiteOrigins &siteOrigins)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QObject::connect(page, &QWebEnginePage::permissionRequested, page,
                     [siteOrigins](QWebEnginePermission permission) {
                         const auto kind = permission.permissionType() == QWebEnginePermission::PermissionType::Notifications
                                               ? PermissionKind::Notifications
                                               : PermissionKind::Other;
                         if (grantsPermission(kind, permission.origin(), siteOrigins))
                             permission.grant();
                         else
                             permission.deny();
                     });
#else
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page, siteOrigins](const QUrl &origin, QWebEnginePage::Feature feature) {
                         const auto kind = feature == QWebEnginePage::Notifications ? PermissionKind::Notifications
                                                                                     : PermissionKind::Other;
                         page->setFeaturePermission(origin, feature,
                                                    grantsPermission(kind, origin, siteOrigins)
                                                        ? QWebEnginePage::PermissionGrantedByUser
                                                        : QWebEnginePage::PermissionDeniedByUser);
                     });
#endif
}

} // namespace web
