#include "SiteOrigins.h"

#include <QRegularExpression>
#include <QStringList>

namespace web {

bool SiteOrigins::originOf(const QUrl &url, Origin &origin)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    int defaultPort = 0;
    if (scheme == QLatin1String("http"))
        defaultPort = 80;
    else if (scheme == QLatin1String("https"))
        defaultPort = 443;
    else
        return false;
    // QUrl keeps host names in lower case (and IDNs in their ACE form).
    origin = {scheme, url.host(QUrl::FullyEncoded), url.port(defaultPort)};
    return true;
}

SiteOrigins SiteOrigins::fromAddresses(const QString &addresses)
{
    SiteOrigins origins;
    for (const QString &address : addresses.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        Origin origin;
        if (originOf(QUrl(address, QUrl::StrictMode), origin) && !origins.origins_.contains(origin))
            origins.origins_.append(origin);
    }
    return origins;
}

bool SiteOrigins::contains(const QUrl &url) const
{
    Origin origin;
    return originOf(url, origin) && origins_.contains(origin);
}

} // namespace web
