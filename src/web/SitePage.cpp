#include "SitePage.h"

#include "HandOffPage.h"
#include "LinkActivationListener.h"
#include "widgets/MessageBox.h"
#include "NavigationPolicy.h"
#include "RecentUserAction.h"
#include "TopPageGuard.h"
#include "desktop/DesktopHandOff.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWidget>

namespace web {

SitePage::SitePage(QWebEngineProfile *profile, const SiteOrigins &siteOrigins, QWidget *view)
    : QWebEnginePage(profile, view), siteOrigins_(siteOrigins), view_(view), userInput_(new RecentUserAction(view)),
      linkActivations_(new LinkActivationListener(this))
{
    connect(linkActivations_, &LinkActivationListener::activated, this, &SitePage::linkActivated);
    new TopPageGuard(this, siteOrigins_);
    // A window.open() without the user's gesture is refused by the engine
    // before any page is made for it (the script gets null), so a script's
    // requests never reach createWindow() and never leave pages behind, in
    // this process or the renderer's, however many it makes.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // The engine refuses a certificate error that is left unanswered; it is
    // refused here in so many words.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

void SitePage::linkActivated(const QUrl &address)
{
    if (userInput_->isFresh())
        activatedLink_.note(address, ActivatedLink::monotonicNow());
}

bool SitePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const bool pointed = isMainFrame && activatedLink_.pointsAt(url, ActivatedLink::monotonicNow());
    const NavigationRequest request{url, type, isMainFrame ? NavigationFrame::Main : NavigationFrame::Sub, pointed};
    const NavigationDecision decision = decideNavigation(request, siteOrigins_);
    if (decision.consumesUserAction)
        activatedLink_.spendOnNavigation();
    if (decision.verdict == NavigationDecision::Verdict::HandOff)
        desktop::handOff(decision.handOffAddress);
    return decision.verdict == NavigationDecision::Verdict::Accept;
}

QWebEnginePage *SitePage::createWindow(WebWindowType)
{
    const QUrl address = activatedLink_.takeForWindow(ActivatedLink::monotonicNow());
    if (address.isEmpty())
        return nullptr;
    if (handOff_)
        handOff_->deleteLater();
    handOff_ = new HandOffPage(profile(), siteOrigins_, address, this);
    return handOff_;
}

bool SitePage::takeUserDownload(const QUrl &url)
{
    return activatedLink_.takeForDownload(url, ActivatedLink::monotonicNow());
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

void SitePage::javaScriptAlert(const QUrl &, const QString &message)
{
    if (isShown())
        widgets::MessageBox::message(QCoreApplication::applicationName(), message, Qt::PlainText);
}

bool SitePage::javaScriptConfirm(const QUrl &, const QString &message)
{
    return isShown() && widgets::MessageBox::confirm(QCoreApplication::applicationName(), message, Qt::PlainText) == QMessageBox::Yes;
}

bool SitePage::javaScriptPrompt(const QUrl &, const QString &message, const QString &defaultValue, QString *result)
{
    if (!isShown())
        return false;
    const std::optional<QString> answer = widgets::MessageBox::prompt(view_, QCoreApplication::applicationName(), message, defaultValue);
    if (answer && result)
        *result = *answer;
    return answer.has_value();
}

} // namespace web
