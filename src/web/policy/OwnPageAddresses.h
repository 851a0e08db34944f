#pragma once

#include <QByteArray>
#include <QUrl>
#include <optional>

namespace web {

// The addresses of the program's own pages (OwnPages serves them), under a
// scheme of the program's own: each names the site address it stands for.
enum class OwnPage { Unreachable, Stopped, Reloading, TooManyRequests, Misdirected, RedirectLoop };

QByteArray ownPageScheme();

QUrl unreachablePage(const QUrl &address);
QUrl stoppedPage(const QUrl &address);
QUrl reloadingPage(const QUrl &address);
QUrl tooManyRequestsPage(const QUrl &address);
QUrl misdirectedPage(const QUrl &address);
QUrl redirectLoopPage(const QUrl &address);
// The address of the own page WHICH for ADDRESS.
QUrl ownPageAddress(OwnPage which, const QUrl &address);
bool isOwnPage(const QUrl &url);
// Which own page URL is; none for any other address.
std::optional<OwnPage> ownPageOf(const QUrl &url);
// The site address OWN_PAGE stands for; empty for any other address.
QUrl addressBehind(const QUrl &ownPage);

} // namespace web
