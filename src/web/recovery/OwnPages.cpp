#include "OwnPages.h"

#include "web/policy/SiteOrigins.h"

#include <QBuffer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace web {
namespace {

class OwnPageHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QByteArray html = job->requestMethod() == "GET" ? ownPageHtml(job->requestUrl()) : QByteArray();
        if (html.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *body = new QBuffer(job);
        body->setData(html);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
    }
};

// The sample site's plain look: its header bar and a white panel; dark
// where the engine's colours are (a dark desktop).
QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="color-scheme" content="light dark">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>%1</title>
<style>
body { margin: 0; font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 15px; line-height: 1.5;
       color: #1f2933; background: #eef3f7; }
header { padding: 12px 24px; background: #1d6fa5; color: #fff; font-size: 22px; font-weight: bold; letter-spacing: 0.5px; }
main { max-width: 760px; margin: 24px auto; padding: 24px 32px; background: #fff; border: 1px solid #d3dce4; border-radius: 6px; }
h1 { margin-top: 0; font-size: 26px; }
.note { color: #52606d; }
a.button { display: inline-block; padding: 7px 16px; border-radius: 4px; background: #1d6fa5; color: #fff; text-decoration: none; }
a.button:hover { background: #155a87; }
@media (prefers-color-scheme: dark) {
  body { color: #e4e7eb; background: #121212; }
  header { background: #164f75; }
  main { background: #1f2428; border-color: #3a434b; }
  .note { color: #aab4bd; }
}
</style></head>
<body><header>Zentravo</header><main>
%2
</main></body></html>
)")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

// The link that loads ADDRESS again: only a web address ever gets one.
QString linkTo(const QUrl &address, const QString &caption)
{
    if (!address.isValid() || !isWebAddress(address))
        return {};
    return QStringLiteral(R"(<p><a class="button" id="again" href="%1">%2</a></p>)")
        .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(), caption.toHtmlEscaped());
}

} // namespace

void registerOwnPageScheme()
{
    QWebEngineUrlScheme own(ownPageScheme());
    own.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: pages of the web cannot link to it, load it or frame it.
    own.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(own);
}

QByteArray ownPageHtml(const QUrl &ownPage)
{
    const auto which = ownPageOf(ownPage);
    if (!which)
        return {};
    const QUrl address = addressBehind(ownPage);
    if (which == OwnPage::Unreachable) {
        // Nothing on it changes while it stands: the program asks the site
        // out of sight and replaces the page only once the site answers.
        const QString body = QStringLiteral("<h1>The member site cannot be reached.</h1>\n"
                                            "<p>The program tries again by itself, and at once when the network is "
                                            "back. The page shows as soon as the site answers.</p>\n") +
                             linkTo(address, QStringLiteral("Try again now"));
        return page(QStringLiteral("The member site cannot be reached"), body);
    }
    if (which == OwnPage::Stopped) {
        const QString body = QStringLiteral("<h1>The page stopped working.</h1>\n"
                                            "<p>Something ended the part of the program that shows it.</p>\n") +
                             linkTo(address, QStringLiteral("Reload"));
        return page(QStringLiteral("The page stopped working"), body);
    }
    if (which == OwnPage::Reloading) {
        const QString body = QStringLiteral("<h1>The page kept reloading itself.</h1>\n"
                                            "<p>It was stopped, so that it does not keep the computer and the "
                                            "site busy.</p>\n") +
                             linkTo(address, QStringLiteral("Reload"));
        return page(QStringLiteral("The page kept reloading itself"), body);
    }
    if (which == OwnPage::TooManyRequests) {
        const QString body = QStringLiteral("<h1>The page kept asking the site.</h1>\n"
                                            "<p>It asked again and again while nobody used it, and was stopped, so "
                                            "that it does not keep the computer and the site busy.</p>\n") +
                             linkTo(address, QStringLiteral("Reload"));
        return page(QStringLiteral("The page kept asking the site"), body);
    }
    if (which == OwnPage::Misdirected) {
        const QString body = QStringLiteral("<h1>The link led where the program does not go.</h1>\n"
                                            "<p>The member site sent your click on to an address that is no web "
                                            "page: a file on this computer, a page carried in the address itself, "
                                            "or another program's link. The program opens none of them.</p>\n") +
                             linkTo(address, QStringLiteral("Back to the page"));
        return page(QStringLiteral("The link led where the program does not go"), body);
    }
    if (which == OwnPage::RedirectLoop) {
        const QString body = QStringLiteral("<h1>The link went round in circles.</h1>\n"
                                            "<p>The member site sent your click from one address to the next and "
                                            "never to a page, and the program stopped following it.</p>\n") +
                             linkTo(address, QStringLiteral("Back to the page"));
        return page(QStringLiteral("The link went round in circles"), body);
    }
    return {};
}

void serveOwnPages(QWebEngineProfile *profile)
{
    if (!profile->urlSchemeHandler(ownPageScheme()))
        profile->installUrlSchemeHandler(ownPageScheme(), new OwnPageHandler(profile));
}

void showOwnPage(QWebEnginePage *page, OwnPageHost *host, const QUrl &ownPage)
{
    if (host) {
        host->showOwnPage(ownPage);
        return;
    }
    serveOwnPages(page->profile());
    page->load(ownPage);
}

} // namespace web
