#pragma once

#include <QByteArray>
#include <QString>

namespace brand {

class UnpackedPackage;

// The program's AppStream metainfo in the package, which software centres
// read.
extern const QString kMetainfoMember;  // usr/share/metainfo/org.zentravo.zentravo.metainfo.xml

// The metainfo with a release for this copy first in its <releases>: its
// version and the day it was made (`date`, YYYY-MM-DD), so that a software
// centre shows next month's copy as an update. The metainfo as it was when
// it has no <releases> or already names the version.
QByteArray withCopyRelease(const QByteArray &metainfo, const QString &version, const QString &date);

// Writes that into the package when it carries the metainfo; returns the
// change in its installed size, in bytes.
qint64 addCopyRelease(const UnpackedPackage &package, const QString &version, const QString &date,
                      QByteArray *md5sums);

} // namespace brand
