#pragma once

#include "HandOffPage.h"
#include "ScriptBox.h"
#include "ScriptBoxThrottle.h"
#include "SiteOrigins.h"

#include <QPointer>
#include <QWebEnginePage>

class QWidget;

namespace web {

class RecentUserAction;
class ResponsivenessWatch;

// The page of every view of the site (the main window's tabs, the how-to
// dialog). It trusts nothing the site's pages ask for:
// - navigations follow decideNavigation(): pages of the site's origins load,
//   other addresses go to the desktop once after the user's own action, the
//   rest is refused;
// - a new window only after the user's own action, at most one at a time
//   (a HandOffPage), and none from a script alone;
// - a script's alert, confirm or prompt only while the view is shown, in a
//   box titled with the application title and modal to this page only
//   (ScriptBox); a hidden page's alert is dropped and its confirm and
//   prompt are answered as cancelled, as are all of a page whose user chose
//   to see no more of its boxes (ScriptBoxThrottle), until it loads again;
// - the program's own pages (OwnPages) only when the program shows them;
// - its renderer's abnormal end is reported to RendererRecovery, and a
//   shown page that stops answering is noticed (ResponsivenessWatch);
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

    // Shows one of the program's own pages (OwnPages) in place of the site's.
    void showOwnPage(const QUrl &ownPage);
    // Answers a script box that is up as cancelled.
    void cancelScriptBox();
    ResponsivenessWatch *responsiveness() const { return responsiveness_; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message, const QString &defaultValue,
                          QString *result) override;

private:
    bool isShown() const;
    // The user's answer to a box of the page, or cancelled with no box.
    ScriptBox::Answer askInBox(ScriptBox::Kind kind, const QString &message, const QString &defaultValue);

    SiteOrigins siteOrigins_;
    QWidget *view_;
    RecentUserAction *userAction_;
    QPointer<HandOffPage> handOff_;
    ScriptBoxThrottle boxThrottle_;
    QPointer<ScriptBox> box_;
    QUrl ownPageAllowed_;
    ResponsivenessWatch *responsiveness_;
};

} // namespace web
