#include "OwnPageAddresses.h"

#include <QUrlQuery>

namespace web {
namespace {

const QString unreachablePath = QStringLiteral("unreachable");
const QString stoppedPath = QStringLiteral("stopped");
const QString reloadingPath = QStringLiteral("reloading");
const QString tooManyRequestsPath = QStringLiteral("too-many-requests");
const QString misdirectedPath = QStringLiteral("misdirected");
const QString redirectLoopPath = QStringLiteral("redirect-loop");

QUrl ownPage(const QString &path, const QUrl &address)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(ownPageScheme()));
    url.setPath(path);
    QUrlQuery query;
    // As base64url: no character of it means anything in a query.
    query.addQueryItem(QStringLiteral("address"),
                       QString::fromLatin1(address.toEncoded().toBase64(QByteArray::Base64UrlEncoding |
                                                                         QByteArray::OmitTrailingEquals)));
    url.setQuery(query);
    return url;
}

QString queryValue(const QUrl &url, const QString &key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

QByteArray ownPageScheme() { return QByteArrayLiteral("zentravo"); }

QUrl unreachablePage(const QUrl &address) { return ownPage(unreachablePath, address); }

QUrl stoppedPage(const QUrl &address) { return ownPage(stoppedPath, address); }

QUrl reloadingPage(const QUrl &address) { return ownPage(reloadingPath, address); }

QUrl tooManyRequestsPage(const QUrl &address) { return ownPage(tooManyRequestsPath, address); }

QUrl misdirectedPage(const QUrl &address) { return ownPage(misdirectedPath, address); }

QUrl redirectLoopPage(const QUrl &address) { return ownPage(redirectLoopPath, address); }

QUrl ownPageAddress(OwnPage which, const QUrl &address)
{
    switch (which) {
    case OwnPage::Unreachable:
        return unreachablePage(address);
    case OwnPage::Stopped:
        return stoppedPage(address);
    case OwnPage::Reloading:
        return reloadingPage(address);
    case OwnPage::TooManyRequests:
        return tooManyRequestsPage(address);
    case OwnPage::Misdirected:
        return misdirectedPage(address);
    case OwnPage::RedirectLoop:
        return redirectLoopPage(address);
    }
    return {};
}

bool isOwnPage(const QUrl &url) { return url.scheme() == QLatin1String(ownPageScheme()); }

std::optional<OwnPage> ownPageOf(const QUrl &url)
{
    if (!isOwnPage(url))
        return std::nullopt;
    if (url.path() == unreachablePath)
        return OwnPage::Unreachable;
    if (url.path() == stoppedPath)
        return OwnPage::Stopped;
    if (url.path() == reloadingPath)
        return OwnPage::Reloading;
    if (url.path() == tooManyRequestsPath)
        return OwnPage::TooManyRequests;
    if (url.path() == misdirectedPath)
        return OwnPage::Misdirected;
    if (url.path() == redirectLoopPath)
        return OwnPage::RedirectLoop;
    return std::nullopt;
}

QUrl addressBehind(const QUrl &ownPage)
{
    if (!isOwnPage(ownPage))
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(queryValue(ownPage, QStringLiteral("address")).toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QUrl::fromEncoded(*decoded, QUrl::StrictMode) : QUrl();
}

} // namespace web
