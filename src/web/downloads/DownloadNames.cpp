#include "DownloadNames.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace web {
namespace {

// Whether something (a file, a link, a folder) has the name PATH; or, with
// errno set, that the folder cannot be looked into: it is a FIFO or a file,
// cannot be searched, lies in a loop of links.
enum class Name { Free, Taken, Unknown };
Name nameAt(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
        return Name::Taken;
    return errno == ENOENT ? Name::Free : Name::Unknown;
}

// Splits NAME into the part the number follows and the extension it goes before.
std::pair<QString, QString> stemAndExtension(const QString &name)
{
    static const char *const doubleExtensions[] = {".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst"};
    for (const char *extension : doubleExtensions) {
        const QLatin1String ext(extension);
        if (name.size() > ext.size() && name.endsWith(ext, Qt::CaseInsensitive))
            return {name.chopped(ext.size()), name.right(ext.size())};
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

} // namespace

QString safeDownloadFileName(const QString &suggested)
{
    QString name = suggested.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // A file name holds at most 255 bytes; room is left for " (NNN)". A
    // long name is cut before its extension, whole characters at a time.
    constexpr qsizetype longest = 240;
    if (QFile::encodeName(name).size() > longest) {
        auto [stem, extension] = stemAndExtension(name);
        if (QFile::encodeName(extension).size() > 32) {
            stem = name;
            extension.clear();
        }
        while (!stem.isEmpty() && QFile::encodeName(stem + extension).size() > longest)
            stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
        name = stem.trimmed() + extension;
    }
    return name.isEmpty() ? QStringLiteral("download") : name;
}

QString uniqueFilePath(const QString &folder, const QString &name)
{
    const auto [stem, extension] = stemAndExtension(name);
    for (int n = 0;; ++n) {
        const QString candidate = n == 0 ? folder + QLatin1Char('/') + name
                                         : QStringLiteral("%1/%2 (%3)%4").arg(folder, stem).arg(n).arg(extension);
        switch (nameAt(candidate)) {
        case Name::Free:
            return candidate;
        case Name::Unknown:
            return {};
        case Name::Taken:
            break;
        }
    }
}

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link fails on an
    // existing name just the same.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

} // namespace web
