#include "SitePage.h"

#include "EngineArguments.h"
#include "HiddenPageRest.h"
#include "SiteNotifications.h"
#include "SiteProfile.h"
#include "ViewInput.h"
#include "core/MonotonicClock.h"
#include "desktop/DesktopHandOff.h"
#include "web/downloads/OffSiteRedirectPage.h"
#include "web/policy/HandOffPage.h"
#include "web/policy/LinkActivationListener.h"
#include "web/policy/NavigationPolicy.h"
#include "web/policy/PermissionRefusal.h"
#include "web/policy/RedirectFailure.h"
#include "web/policy/RequestBudgetFilter.h"
#include "web/policy/TopPageGuard.h"
#include "web/recovery/OwnPages.h"
#include "web/recovery/RendererRecovery.h"
#include "web/recovery/ResponsivenessWatch.h"
#include "web/recovery/UnreachableSiteRetry.h"
#include "desktop/MessageBox.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWidget>
#include <chrono>
#include <utility>

namespace web {
namespace {

// The engine's own dark page background.
constexpr QColor kDarkBackground(0x12, 0x12, 0x12);

} // namespace

SitePage::SitePage(SiteProfile &profile, QWidget *view, ViewInput &input)
    : QWebEnginePage(profile.engineProfile(), view), siteOrigins_(profile.origins()), handOff_(profile.handOff()),
      downloads_(profile.downloads()),
      recovery_(&profile.rendererRecovery()), view_(view), userInput_(&input),
      linkActivations_(new LinkActivationListener(this)), rest_(new HiddenPageRest(this))
{
    connect(linkActivations_, &LinkActivationListener::activated, this, &SitePage::linkActivated);
    // A window page that was given no address yet goes with the action
    // that made it.
    const auto letHandOffGo = [this] {
        if (handOffPage_)
            handOffPage_->deleteLater();
    };
    connect(userInput_, &ViewInput::actionNoted, this, [this, letHandOffGo](UserAction action) {
        activatedLink_.userActed(action);
        letHandOffGo();
    });
    connect(this, &QWebEnginePage::urlChanged, this, [this, letHandOffGo] {
        activatedLink_.navigationCommitted();
        letHandOffGo();
        selfNavigations_.navigationEnded();
    });
    // The page's requests go to its budget, once the top page guard lets
    // them through; the user's input starts the count again.
    requestBudget_ = new RequestBudgetFilter([this] { stopForRequests(); }, this);
    connect(userInput_, &ViewInput::acted, requestBudget_, &RequestBudgetFilter::userActed);
    connect(this, &QWebEnginePage::loadingChanged, requestBudget_,
            [budget = requestBudget_](const QWebEngineLoadingInfo &info) {
                // A load the next one cut short ends as stopped.
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                    budget->loadStarted();
                else if (info.status() != QWebEngineLoadingInfo::LoadStoppedStatus)
                    budget->loadEnded();
            });
    topPageGuard_ = new TopPageGuard(this, siteOrigins_, requestBudget_);
    // A page the site could not serve comes back once the site answers,
    // whichever window shows it.
    new UnreachableSiteRetry(this, profile.answerWait(), this);
    profile.downloads()->addPage(this, *this);
    connect(this, &QWebEnginePage::loadingChanged, this, &SitePage::loadingChanged);
    // A window.open() without the user's gesture is refused by the engine
    // before any page is made for it (the script gets null), so a script's
    // requests never reach createWindow() and never leave pages behind, in
    // this process or the renderer's, however many it makes.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // In a dark desktop the view is dark before its first page draws, also
    // after the desktop turned dark while the program runs.
    if (profile.darkColors())
        setBackgroundColor(kDarkBackground);
    connect(&profile, &SiteProfile::darkColorsChanged, this,
            [this](bool dark) { setBackgroundColor(dark ? kDarkBackground : QColor(Qt::white)); });
    answerPermissions(this, siteOrigins_);
    // A page of the site that asks to show notifications stays awake hidden.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this, [this](QWebEnginePermission permission) {
        if (permission.permissionType() == QWebEnginePermission::PermissionType::Notifications &&
            siteOrigins_.contains(permission.origin()))
            rest_->keepAwake();
    });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        if (feature == Notifications && siteOrigins_.contains(origin))
            rest_->keepAwake();
    });
#endif
    profile.notifications().watchPage(this);
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // The engine refuses a certificate error that is left unanswered; it is
    // refused here in so many words.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });

    // A page that loads again may show boxes again.
    connect(this, &QWebEnginePage::loadStarted, this, [this] { boxThrottle_.pageLoaded(); });
    // The engine tells of a new renderer's pid once that process is up,
    // which may be after the page's first load began: the pid is also
    // read whenever a load moves on.
    const auto noteRenderer = [this] {
        if (renderProcessPid() != 0)
            rendererPid_ = renderProcessPid();
    };
    connect(this, &QWebEnginePage::renderProcessPidChanged, this, noteRenderer);
    connect(this, &QWebEnginePage::loadStarted, this, noteRenderer);
    connect(this, &QWebEnginePage::loadFinished, this, noteRenderer);
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int) {
                const qint64 ended = renderProcessPid() != 0 ? renderProcessPid() : rendererPid_;
                // Never taken for the next renderer's, should that one end
                // before the page learnt its pid.
                rendererPid_ = 0;
                recovery_->renderProcessEnded(this, *this, status, ended, responsiveness_->rendererEnded());
            });
    // Busy again on the user's input.
    responsiveness_ = new ResponsivenessWatch(this, view, profile.hangSuspects());
    auto *responsiveness = responsiveness_;
    connect(userInput_, &ViewInput::acted, responsiveness, &ResponsivenessWatch::activity);
    // Its renderer ended for a page that did not answer, it loads again in
    // its turn.
    connect(responsiveness, &ResponsivenessWatch::turnToComeBack, this, [this] { recovery_->bringBack(this); });
}

void SitePage::showOwnPage(const QUrl &ownPage)
{
    // A resting page holds back a load until it runs again.
    rest_->wake();
    ownPageAllowed_ = ownPage;
    load(ownPage);
}

void SitePage::cancelScriptBox()
{
    if (box_)
        box_->reject();
}

void SitePage::linkActivated(const QUrl &address, UserAction action, const QString &accessKey)
{
    // An access key leads to a page or a file of the site only, and only
    // the one the user pressed.
    if (action == UserAction::AccessKey &&
        (!siteOrigins_.contains(address) || accessKey != userInput_->lastAccessKey()))
        return;
    activatedLink_.report(address, action, core::monotonicNow());
}

bool SitePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The program's own pages: the one it is showing now, or one it showed
    // before and the user returned to. Pages of the web cannot reach them.
    if (isOwnPage(url)) {
        const bool shownByProgram = url == std::exchange(ownPageAllowed_, QUrl());
        if (isMainFrame && type == NavigationTypeReload && addressBehind(url).isValid()) {
            // Reloading it (F5) asks for the page it stands for.
            QMetaObject::invokeMethod(this, [this, address = addressBehind(url)] { load(address); },
                                      Qt::QueuedConnection);
            return false;
        }
        const bool accepted = isMainFrame && (shownByProgram || type == NavigationTypeBackForward);
        if (accepted)
            rest_->wake();
        return accepted;
    }
    const std::chrono::milliseconds now = core::monotonicNow();
    bool pointed = false;
    bool redirectedOutOfTheWeb = false;
    if (isMainFrame) {
        lastAsked_ = url;
        if (type != NavigationTypeRedirect)
            pageBefore_ = this->url();
        if (type == NavigationTypeRedirect) {
            pointed = activatedLink_.followRedirect(url, now);
        } else {
            pointed = activatedLink_.pointsAt(url);
            if (!pointed) {
                // The engine hands the server's redirect of the user's link
                // to another program's scheme on as a navigation of its own.
                redirectedOutOfTheWeb = activatedLink_.isNavigating(now);
                activatedLink_.navigationReplaced();
            }
        }
    }
    // A frame's own navigations count with its page's: a frame that reloads
    // itself stops the page it is in. A frame's first load, and one its
    // page gives it, come as "other" navigations and do not count; nor
    // does a frame's way through addresses it has not been to (a payment
    // form's redirects and the forms it sends itself): only an address a
    // frame of the page comes back to.
    const bool pagesOwn = isMainFrame ? isPagesOwnNavigation(type, pointed)
                                      : type != NavigationTypeOther && !activatedLink_.takeActionForFrameNavigation() &&
                                            framesReturnTo(url);
    // A page stopped for its requests goes nowhere by itself.
    if (pagesOwn && requestBudget_->isSpent())
        return false;
    if (pagesOwn && !selfNavigations_.allows(now)) {
        selfNavigations_.navigationEnded();
        const QUrl stopped = isMainFrame ? url : this->url();
        QMetaObject::invokeMethod(this, [this, stopped] { showOwnPage(reloadingPage(stopped)); }, Qt::QueuedConnection);
        return false;
    }
    const NavigationRequest request{url, type, isMainFrame ? NavigationFrame::Main : NavigationFrame::Sub, pointed};
    const NavigationDecision decision = decideNavigation(request, siteOrigins_);
    if (decision.consumesUserAction)
        activatedLink_.spendOnNavigation();
    if (decision.verdict == NavigationDecision::Verdict::HandOff)
        handOff_.handOff(decision.handOffAddress);
    if (decision.verdict == NavigationDecision::Verdict::Follow) {
        // The view stays where it is; the link is spent on the follower.
        activatedLink_.navigationReplaced();
        QMetaObject::invokeMethod(this, [this, url] { followOffSite(url); }, Qt::QueuedConnection);
    }
    const bool accepted = decision.verdict == NavigationDecision::Verdict::Accept;
    if (accepted && isMainFrame)
        rest_->wake();
    if (isMainFrame && !accepted) {
        selfNavigations_.navigationEnded();
        // The server sent the user's or the program's navigation to an
        // address that is no web page (another program's scheme).
        if (((type == NavigationTypeRedirect && !pagesOwn) || redirectedOutOfTheWeb) && !isWebScheme(url.scheme()) &&
            decision.verdict == NavigationDecision::Verdict::Refuse)
            QMetaObject::invokeMethod(this, [this, page = misdirectedPage(pageBefore_)] { showOwnPage(page); },
                                      Qt::QueuedConnection);
    }
    return accepted;
}

bool SitePage::framesReturnTo(const QUrl &url)
{
    const bool returns = recentFrameAddresses_.contains(url);
    if (!returns) {
        recentFrameAddresses_.push_back(url);
        if (recentFrameAddresses_.size() > 16)
            recentFrameAddresses_.pop_front();
    }
    return returns;
}

bool SitePage::isPagesOwnNavigation(NavigationType type, bool pointed)
{
    const bool askedByProgram = std::exchange(programNavigates_, false);
    // The server's answer to a navigation of the user's or the program's.
    if (type == NavigationTypeRedirect && !askedByProgram && selfNavigations_.takeRedirect())
        return false;
    const bool byProgram = type == NavigationTypeTyped || askedByProgram;
    // One navigation per action of the user's: a page that reloads itself
    // right after the user's click is on its own from its first reload.
    const bool byAction = activatedLink_.takeActionForNavigation();
    const bool byUser = pointed || byAction;
    if (!byProgram && !byUser) {
        selfNavigations_.navigationEnded();
        return true;
    }
    selfNavigations_.restart();
    requestBudget_->navigationStarted();
    return false;
}

void SitePage::stopForRequests()
{
    selfNavigations_.navigationEnded();
    showOwnPage(tooManyRequestsPage(url()));
}

void SitePage::triggerAction(WebAction action, bool checked)
{
    switch (action) {
    case Reload:
    case ReloadAndBypassCache:
        if (!mayResendForm())
            return;
        programNavigates_ = true;
        break;
    case Back:
    case Forward:
        programNavigates_ = true;
        break;
    default:
        break;
    }
    QWebEnginePage::triggerAction(action, checked);
}

bool SitePage::mayResendForm()
{
    if (!topPageGuard_->showsFormAnswer() || !siteOrigins_.contains(url()))
        return true;
    return desktop::MessageBox::confirm(QCoreApplication::applicationName(),
                                        QStringLiteral("This page is the answer to a form you sent. Reloading it "
                                                       "sends the form again, and whatever it did (a login, an "
                                                       "order, a message) may happen twice. Send it again?")) ==
           QMessageBox::Yes;
}

QWebEnginePage *SitePage::createWindow(WebWindowType)
{
    const QUrl address = activatedLink_.takeForWindow();
    if (address.isEmpty())
        return nullptr;
    if (handOffPage_)
        handOffPage_->deleteLater();
    handOffPage_ = new HandOffPage(profile(), siteOrigins_, handOff_, address, this);
    return handOffPage_;
}

bool SitePage::takeUserDownload(const QUrl &url)
{
    return siteOrigins_.contains(url) && activatedLink_.takeForDownload(url, core::monotonicNow());
}

void SitePage::followOffSite(const QUrl &address)
{
    auto *follower = new OffSiteRedirectPage(profile(), handOff_, address, this);
    downloads_->addHiddenPage(follower, *follower, this);
    connect(follower, &OffSiteRedirectPage::misdirected, this,
            [this](OwnPage ownPage) { showOwnPage(ownPageAddress(ownPage, url())); });
}

void SitePage::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || isOwnPage(info.url()))
        return;
    const auto ownPage = ownPageForRedirectFailure(loadEndOf(info, info.url() == lastAsked_));
    if (!ownPage)
        return;
    // It stands for the page the user was on, to go back to.
    const QUrl back = siteOrigins_.contains(pageBefore_) ? pageBefore_ : lastAsked_;
    QMetaObject::invokeMethod(this, [this, page = ownPageAddress(*ownPage, back)] { showOwnPage(page); },
                              Qt::QueuedConnection);
}

QStringList SitePage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                  const QStringList &acceptedMimeTypes)
{
    // Only the file-system API's save picker asks to save: the engine would
    // create or empty the chosen file for the page to write.
    if (mode == FileSelectSave)
        return {};
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

bool SitePage::isShown() const { return view_->isVisible(); }

ScriptBox::Answer SitePage::askInBox(ScriptBox::Kind kind, const QString &message, const QString &defaultValue)
{
    if (!isShown())
        return {};
    const ScriptBoxThrottle::Verdict verdict = boxThrottle_.nextBox(core::monotonicNow());
    if (verdict == ScriptBoxThrottle::Verdict::Suppress)
        return {};
    // The page takes no input while its box is up; the rest of the window does.
    QPointer<QWidget> view(view_);
    view_->setEnabled(false);
    const ScriptBox::Answer answer = ScriptBox::ask(view_, kind, message, defaultValue,
                                                    verdict == ScriptBoxThrottle::Verdict::ShowWithStopOffer, &box_);
    if (view)
        view->setEnabled(true);
    if (answer.stopBoxes)
        boxThrottle_.stopBoxes();
    return answer;
}

void SitePage::javaScriptAlert(const QUrl &, const QString &message)
{
    askInBox(ScriptBox::Kind::Alert, message, {});
}

bool SitePage::javaScriptConfirm(const QUrl &, const QString &message)
{
    return askInBox(ScriptBox::Kind::Confirm, message, {}).accepted;
}

bool SitePage::javaScriptPrompt(const QUrl &, const QString &message, const QString &defaultValue, QString *result)
{
    const ScriptBox::Answer answer = askInBox(ScriptBox::Kind::Prompt, message, defaultValue);
    if (answer.accepted && result)
        *result = answer.text;
    return answer.accepted;
}

} // namespace web
