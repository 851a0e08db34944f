#pragma once

#include "web/boxes/ScriptBox.h"
#include "web/boxes/ScriptBoxThrottle.h"
#include "web/downloads/DownloadGate.h"
#include "web/policy/ActivatedLink.h"
#include "web/policy/HandOffPage.h"
#include "web/policy/SelfNavigationLimit.h"
#include "web/policy/SiteOrigins.h"
#include "web/recovery/OwnPages.h"
#include "web/recovery/RendererRecovery.h"

#include <QList>
#include <QPointer>
#include <QWebEnginePage>

class QWebEngineLoadingInfo;
class QWidget;

namespace web {

class DownloadGate;
class HiddenPageRest;
class LinkActivationListener;
class RequestBudgetFilter;
class ResponsivenessWatch;
class SiteProfile;
class TopPageGuard;
class ViewInput;

// The page of every view of the site (the main window's tabs, the how-to
// dialog). It trusts nothing the site's pages ask for:
// - navigations follow decideNavigation(): pages of the site's origins load,
//   the address of the link the user activated in the main frame goes to
//   the desktop once (ActivatedLink), the rest is refused; the top page
//   stays a site page (TopPageGuard);
// - a new window only for the link the user activated, at most one at a
//   time (a HandOffPage), and none from a script alone;
// - a download only of the link the user activated (takeUserDownload());
// - a script's alert, confirm or prompt only while the view is shown, in a
//   box titled with the application title and modal to this page only
//   (ScriptBox); a hidden page's alert is dropped and its confirm and
//   prompt are answered as cancelled, as are all of a page whose user chose
//   to see no more of its boxes (ScriptBoxThrottle), until it loads again;
// - the program's own pages (OwnPages) only when the program shows them;
// - a page that keeps taking itself or one of its frames somewhere with no
//   action of the user's (a reload loop, a meta refresh of 0 s) is stopped
//   and gives way to the program's own page saying so (SelfNavigationLimit);
// - a page that nobody touches and that keeps asking the site (a fetch()
//   flood, shown or hidden) is stopped for good, its requests refused, and
//   gives way to the program's own page saying so (RequestBudget);
// - a page its view does not show rests, frozen, once loaded (HiddenPageRest);
// - the user's click on a site link that the site redirects to another host
//   is followed out of sight (OffSiteRedirectPage): a file there is saved,
//   a page goes to the desktop's browser; a redirect to an address that is
//   no web page, or one that never ends, gives way to the program's own
//   page saying so (ownPageForRedirectFailure());
// - a load that failed because the site could not be reached gives way to
//   the program's own page until the site answers (UnreachableSiteRetry);
// - its renderer's abnormal end is reported to RendererRecovery, and a
//   page that stops answering is noticed and, hidden, stopped
//   (ResponsivenessWatch);
// - notifications granted to the site's own origins, and every other
//   permission (camera, microphone, location, screen capture, ...) and
//   every other origin refused, without asking (answerPermissions()), as
//   are protocol handlers, file system access, the file-system API's save
//   picker and certificate errors; a form's file field still opens the
//   desktop's file dialog.
class SitePage : public QWebEnginePage, public OwnPageHost, public DownloadClaims {
    Q_OBJECT
public:
    // A page of PROFILE, which outlives it. VIEW shows the page and owns
    // it; INPUT, the view's, watches the user's input in it.
    SitePage(SiteProfile &profile, QWidget *view, ViewInput &input);

    // Whether a download of URL comes from the user's action: the link the
    // user activated, or the navigation it led to; once per action.
    bool takeUserDownload(const QUrl &url) override;

    ViewInput *userInput() const { return userInput_; }
    LinkActivationListener *linkActivations() const { return linkActivations_; }
    // The window page alive now, if any (tests).
    HandOffPage *handOffPage() const { return handOffPage_; }

    // Shows one of the program's own pages (OwnPages) in place of the site's.
    void showOwnPage(const QUrl &ownPage) override;
    // Answers a script box that is up as cancelled.
    void cancelScriptBox();

    // The program's reload, back and forward (its keys, its menu, its
    // recovery) are the user's or its own, never the page's. A reload of a
    // page a form's POST brought asks first (mayResendForm()).
    void triggerAction(WebAction action, bool checked = false) override;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message, const QString &defaultValue,
                          QString *result) override;

private:
    bool isShown() const;
    // Whether a reload may go ahead: on a page a form's POST brought, only
    // when the user says to send the form again.
    bool mayResendForm();
    // Whether a main-frame navigation of TYPE is the page's own doing.
    bool isPagesOwnNavigation(NavigationType type, bool pointed);
    // The page spent its request budget: it gives way to the program's own
    // page.
    void stopForRequests();
    // Whether a frame of the page was at URL lately (noted if not).
    bool framesReturnTo(const QUrl &url);
    void linkActivated(const QUrl &address, UserAction action, const QString &accessKey);
    // Follows the user's link that the site redirected to ADDRESS on another
    // host, out of sight (OffSiteRedirectPage).
    void followOffSite(const QUrl &address);
    // Shows the program's own page in place of the engine's answer to a
    // redirect it would not follow.
    void loadingChanged(const QWebEngineLoadingInfo &info);
    // The user's answer to a box of the page, or cancelled with no box.
    ScriptBox::Answer askInBox(ScriptBox::Kind kind, const QString &message, const QString &defaultValue);

    SiteOrigins siteOrigins_;
    desktop::DesktopHandOff &handOff_;
    DownloadGate *downloads_;
    RequestBudgetFilter *requestBudget_ = nullptr;
    TopPageGuard *topPageGuard_ = nullptr;
    RendererRecovery *recovery_;
    QWidget *view_;
    ViewInput *userInput_;
    LinkActivationListener *linkActivations_;
    HiddenPageRest *rest_;
    ResponsivenessWatch *responsiveness_ = nullptr;
    ActivatedLink activatedLink_;
    QPointer<HandOffPage> handOffPage_;
    ScriptBoxThrottle boxThrottle_;
    QPointer<ScriptBox> box_;
    QUrl ownPageAllowed_;
    // The last renderer process that served the page: which renderer
    // ended, when it ends (the engine may already have cleared its pid).
    qint64 rendererPid_ = 0;
    SelfNavigationLimit selfNavigations_;
    QList<QUrl> recentFrameAddresses_;  // the latest 16 its frames went to
    bool programNavigates_ = false;
    // The last address of the main frame the navigation policy was asked
    // about, and the page the view showed when a navigation began.
    QUrl lastAsked_;
    QUrl pageBefore_;
};

} // namespace web
