#pragma once

#include "HandOffPage.h"
#include "SiteOrigins.h"

#include <QPointer>
#include <QWebEnginePage>

class QWidget;

namespace web {

class RecentUserAction;

// The page of every view of the site (the main window's tabs, the how-to
// dialog). It trusts nothing the site's pages ask for:
// - navigations follow decideNavigation(): pages of the site's origins load,
//   other addresses go to the desktop once after the user's own action, the
//   rest is refused;
// - a new window only after the user's own action, at most one at a time
//   (a HandOffPage), and none from a script alone;
// - a script's alert, confirm or prompt only while the view is shown, in a
//   box titled with the application title; a hidden page's alert is
//   dropped and its confirm and prompt are answered as cancelled;
// - every permission (camera, microphone, location, notifications, screen
//   capture, ...) refused without asking, as are protocol handlers, file
//   system access and certificate errors.
class SitePage : public QWebEnginePage {
    Q_OBJECT
public:
    // VIEW shows the page and takes the user's input; it owns the page.
    SitePage(QWebEngineProfile *profile, const SiteOrigins &siteOrigins, QWidget *view);

    RecentUserAction *userAction() const { return userAction_; }
    // The window page alive now, if any (tests).
    HandOffPage *handOffPage() const { return handOff_; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message, const QString &defaultValue,
                          QString *result) override;

private:
    bool isShown() const;

    SiteOrigins siteOrigins_;
    QWidget *view_;
    RecentUserAction *userAction_;
    QPointer<HandOffPage> handOff_;
};

} // namespace web
