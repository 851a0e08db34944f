#include "SiteOrigins.h"

#include <QRegularExpression>

namespace web {

Origin originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    int defaultPort = -1;
    if (scheme == QLatin1String("http"))
        defaultPort = 80;
    else if (scheme == QLatin1String("https"))
        defaultPort = 443;
    return {scheme, url.host(), url.port(defaultPort)};
}

bool isWebScheme(const QString &scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isWebAddress(const QUrl &url) { return originOf(url).isWeb(); }

bool Origin::isWeb() const
{
    return isWebScheme(scheme) && !host.isEmpty();
}

QString Origin::toString() const { return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(port); }

SiteOrigins SiteOrigins::fromAddresses(const QString &addresses)
{
    SiteOrigins origins;
    for (const QString &address : addresses.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QUrl url(address, QUrl::StrictMode);
        const Origin origin = originOf(url);
        if (url.isValid() && origin.isWeb() && !origins.origins_.contains(origin))
            origins.origins_.append(origin);
    }
    return origins;
}

bool SiteOrigins::contains(const QUrl &url) const
{
    const Origin origin = originOf(url);
    return url.isValid() && origin.isWeb() && origins_.contains(origin);
}

} // namespace web
