#pragma once

#include <QString>
#include <QUrl>
#include <QList>

namespace web {

// The origins (scheme, host, port) whose pages the site's views show: the
// site's base address's and those the build lists besides it.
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
    struct Origin {
        QString scheme;
        QString host;
        int port;
        bool operator==(const Origin &) const = default;
    };
    static bool originOf(const QUrl &url, Origin &origin);

    QList<Origin> origins_;
};

} // namespace web
