#include "RedirectFailure.h"

#include "SiteOrigins.h"

#include <QWebEngineLoadingInfo>

namespace web {
namespace {

// The engine's network errors (Chromium's net error list).
constexpr int disallowedUrlScheme = -301;
constexpr int unknownUrlScheme = -302;
constexpr int invalidRedirect = -303;
constexpr int tooManyRedirects = -310;
constexpr int unsafeRedirect = -311;

bool isWebPageAddress(const QUrl &url)
{
    return isWebScheme(url.scheme()) || url.scheme().compare(QLatin1String("about"), Qt::CaseInsensitive) == 0 ||
           isOwnPage(url) || url.isEmpty();
}

} // namespace

LoadEnd loadEndOf(const QWebEngineLoadingInfo &info, bool askedAbout)
{
    LoadEnd end{LoadEnd::Status::Stopped, info.errorCode(), info.url(), askedAbout};
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        end.status = LoadEnd::Status::Succeeded;
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
        end.status = LoadEnd::Status::Failed;
    return end;
}

std::optional<OwnPage> ownPageForRedirectFailure(const LoadEnd &end)
{
    if (end.status == LoadEnd::Status::Succeeded)
        return std::nullopt;
    switch (end.errorCode) {
    case tooManyRedirects:
        return OwnPage::RedirectLoop;
    case unsafeRedirect:
    case unknownUrlScheme:
    case disallowedUrlScheme:
    case invalidRedirect:
        return OwnPage::Misdirected;
    default:
        break;
    }
    if (end.status == LoadEnd::Status::Stopped && !end.askedAbout && !isWebPageAddress(end.url))
        return OwnPage::Misdirected;
    return std::nullopt;
}

} // namespace web
