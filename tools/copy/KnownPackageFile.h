#pragma once

#include <QString>

namespace copywindow {

// The program's package file as apt left it after installing it
// (zentravo_VERSION_ARCH.deb in apt's archive cache, the newest when there
// are several); empty when there is none. `folder` is the cache.
QString knownPackageFile(const QString &folder = QStringLiteral("/var/cache/apt/archives"));

} // namespace copywindow
