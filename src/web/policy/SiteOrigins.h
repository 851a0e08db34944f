#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace web {

// A web address's origin: its scheme in lower case, its host as QUrl
// keeps it (in lower case, an IDN in one form whichever the address used)
// and its port, the scheme's default filled in for http (80) and https
// (443), so that "https://a.example" and "https://a.example:443" are one
// origin. An address of another scheme has the port it names, or -1.
struct Origin {
    QString scheme;
    QString host;
    int port = -1;

    // Whether it is an http or https origin with a host: a web site's.
    bool isWeb() const;
    // "scheme://host:port".
    QString toString() const;
    bool operator==(const Origin &) const = default;
};

Origin originOf(const QUrl &url);

// Whether SCHEME is http or https, in any case: the web's.
bool isWebScheme(const QString &scheme);
// Whether URL is an http or https address with a host (its origin isWeb()):
// the only addresses a page may load in a frame, hand to the browser or be
// loaded again from.
bool isWebAddress(const QUrl &url);

// The origins whose pages the site's views show: the site's base address's
// and those the build lists besides it.
class SiteOrigins {
public:
    SiteOrigins() = default;

    // The origins of ADDRESSES, separated by white space; an address that
    // is not http or https with a host adds nothing.
    static SiteOrigins fromAddresses(const QString &addresses);

    // Whether URL is an http or https address of one of the origins; a port
    // left out is the scheme's default.
    bool contains(const QUrl &url) const;

    bool isEmpty() const { return origins_.isEmpty(); }

private:
    QList<Origin> origins_;
};

} // namespace web
