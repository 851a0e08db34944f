#pragma once

#include "BrandOptions.h"
#include "ToolReport.h"

#include <QString>
#include <QtGlobal>

namespace brand {

// --deb: a copy of the zentravo Debian package whose executable carries the
// four new contents, its version suffixed with the e-mail address's local
// part, unpacked and built again by dpkg-deb. Returns the exit code.
int brandPackage(const BrandOptions &options);

// brandPackage's exit status when the copy is made but its update folder
// (--publish) could not be brought up to date: kMadeWithoutUpdateFolder
// (ToolReport.h).

// The version a branded copy gets: VERSION+LOCAL.STAMP, where LOCAL is the
// local part of the address with every run of characters a Debian version
// does not allow (or that would sort oddly: "+", "~") made one ".", and
// STAMP the time the copy is made, UTC, to the microsecond
// (20270104T021500.123456). Every field of the stamp has a fixed width, so
// dpkg orders copies of one VERSION for one address by the time they were
// made, and apt takes next month's copy as an upgrade of this month's. A
// VERSION that ends in the suffix of the address the package carried (a
// branded copy's, with or without a stamp) loses it first, so that a copy of
// a copy has one suffix; its stamp is then always later than the one it
// loses, whatever the clock says.
QString brandedVersion(const QString &version, const QByteArray &emailFile, const QByteArray &previousEmailFile,
                       qint64 madeAtMicroseconds);

} // namespace brand
