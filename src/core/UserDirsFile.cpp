#include "UserDirsFile.h"

#include "FileNameEncoding.h"
#include "RegularFile.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <unistd.h>

namespace core {
namespace {

// user-dirs.dirs holds a dozen short lines; what lies past this is no part
// of such a file.
constexpr qsizetype longestUserDirsFile = 64 * 1024;

QByteArray readWhole(const RegularFile &file)
{
    QByteArray content;
    char buffer[4096];
    while (content.size() < longestUserDirsFile) {
        const ssize_t got = ::read(file.descriptor(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, got);
    }
    return content.left(longestUserDirsFile);
}

// VALUE without its double quotes and with the shell's backslash escapes
// taken out, as xdg-user-dirs writes them.
QByteArray unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.sliced(1, value.size() - 2);
    QByteArray plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        plain += value[i];
    }
    return plain;
}

} // namespace

QString userDirsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs");
}

QString downloadFolderNamedIn(QByteArrayView content, const QString &home)
{
    static constexpr QByteArrayView key = "XDG_DOWNLOAD_DIR=";
    QString folder;
    for (QByteArrayView line : QByteArray(content.data(), content.size()).split('\n')) {
        line = line.trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = decodeFileName(unquoted(line.sliced(key.size())));
        if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/")))
            value = home + value.sliced(5);
        if (value.startsWith(QLatin1Char('/')))
            folder = QDir::cleanPath(value);
    }
    return folder;
}

QString userDownloadFolder()
{
    const QString home = QDir::homePath();
    if (const RegularFile file(userDirsFilePath()); file.isOpen()) {
        if (QString named = downloadFolderNamedIn(readWhole(file), home); !named.isEmpty())
            return named;
    }
    return home + QStringLiteral("/Downloads");
}

} // namespace core
