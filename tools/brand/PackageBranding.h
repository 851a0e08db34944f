#pragma once

#include "BrandOptions.h"

#include <QString>

namespace brand {

// --deb: a copy of the zentravo Debian package whose executable carries the
// four new contents, its version suffixed with the e-mail address's local
// part, unpacked and built again by dpkg-deb. Returns the exit code.
int brandPackage(const BrandOptions &options);

// The version a branded copy gets: VERSION+LOCAL, where LOCAL is the local
// part of the address with every run of characters a Debian version does not
// allow (or that would sort oddly: "+", "~") made one ".". A VERSION that
// ends in the suffix of the address the package carried (a branded copy's)
// loses it first, so that a copy of a copy has one suffix.
QString brandedVersion(const QString &version, const QByteArray &emailFile, const QByteArray &previousEmailFile);

} // namespace brand
