/*
 * Derives a title from an executable path, cutting at the first dot: "/opt/MYTOOL.bin.1" gives
 * "Mytool".
 */
#include "ApplicationTitle.h"

namespace platform {

QString applicationTitleFromPath(const QString &executablePath)
{
    // Without a slash, -1 + 1 = 0 keeps everything.
    QString name = executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    const auto dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

} // namespace platform
