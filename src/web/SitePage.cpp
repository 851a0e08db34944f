#include "SitePage.h"

#include "HandOffPage.h"
#include "widgets/MessageBox.h"
#include "NavigationPolicy.h"
#include "RecentUserAction.h"
#include "desktop/DesktopHandOff.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWidget>

namespace web {

SitePage::SitePage(QWebEngineProfile *profile, const SiteOrigins &siteOrigins, QWidget *view)
    : QWebEnginePage(profile, view), siteOrigins_(siteOrigins), view_(view), userAction_(new RecentUserAction(view))
{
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

bool SitePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const NavigationRequest request{url, type, isMainFrame ? NavigationFrame::Main : NavigationFrame::Sub,
                                    userAction_->isFresh()};
    const NavigationDecision decision = decideNavigation(request, siteOrigins_);
    if (decision.consumesUserAction)
        userAction_->spend();
    if (decision.verdict == NavigationDecision::Verdict::HandOff)
        desktop::handOff(decision.handOffAddress);
    return decision.verdict == NavigationDecision::Verdict::Accept;
}

QWebEnginePage *SitePage::createWindow(WebWindowType)
{
    if (!userAction_->isFresh())
        return nullptr;
    userAction_->spend();
    if (handOff_)
        handOff_->deleteLater();
    handOff_ = new HandOffPage(profile(), siteOrigins_, this);
    return handOff_;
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
