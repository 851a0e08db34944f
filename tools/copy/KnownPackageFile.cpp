#include "KnownPackageFile.h"

#include <QDir>

namespace copywindow {

QString knownPackageFile(const QString &folder)
{
    const QFileInfoList found = QDir(folder).entryInfoList({QStringLiteral("zentravo_*.deb")},
                                                          QDir::Files | QDir::NoSymLinks, QDir::Time);
    return found.isEmpty() ? QString() : found.front().filePath();
}

} // namespace copywindow
