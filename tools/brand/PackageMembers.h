#pragma once

#include <QByteArray>
#include <QString>

namespace brand {

// The package's md5sums (DEBIAN/md5sums) with the line of `member` (a path
// in the package, "usr/bin/zentravo") given the sum `md5Hex`, added when
// the member had none.
QByteArray withMd5Hex(const QByteArray &md5sums, const QString &member, const QByteArray &md5Hex);
// The same with the sum of `bytes`, the member's new content.
QByteArray withMd5(const QByteArray &md5sums, const QString &member, const QByteArray &bytes);
// md5sums without the line of `member`.
QByteArray withoutMd5(const QByteArray &md5sums, const QString &member);

} // namespace brand
