#pragma once

#include <QString>

namespace copywindow {

// The program's package file in `folder` (zentravo_VERSION_ARCH.deb, the
// newest when there are several); empty when there is none. By default the
// folder is apt's archive cache, where apt leaves the packages it
// downloaded; the copy window's own package carries one in its share folder.
QString knownPackageFile(const QString &folder = QStringLiteral("/var/cache/apt/archives"));

} // namespace copywindow
