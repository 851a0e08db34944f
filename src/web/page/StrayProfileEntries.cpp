#include "StrayProfileEntries.h"

#include "core/FileNameEncoding.h"
#include "desktop/SingleInstance.h"

#include <QByteArray>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace web {
namespace {

constexpr QByteArrayView setAsideMark = ".set-aside";
// The engine's folders lie a few levels deep ("Local Storage/leveldb",
// "Service Worker/ScriptCache"); a deeper tree is not the engine's.
constexpr int deepestLevel = 8;

bool isPlainEntry(const struct stat &status)
{
    return S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && status.st_nlink == 1);
}

// Renames NAME in DIRECTORY to a free "NAME.set-aside[-N]", never over
// another entry; the new name, or empty when none could be given.
QByteArray setAside(int directory, const QByteArray &name)
{
    for (int n = 1; n <= 100; ++n) {
        QByteArray target = name + setAsideMark.toByteArray();
        if (n > 1)
            target += '-' + QByteArray::number(n);
        if (::renameat2(directory, name.constData(), directory, target.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system without RENAME_NOREPLACE.
        struct stat status {};
        if (::fstatat(directory, target.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        return ::renameat(directory, name.constData(), directory, target.constData()) == 0 ? target : QByteArray();
    }
    return {};
}

void setAsideIn(int directory, const QString &within, int level, QStringList &setAsideNow)
{
    const int listed = ::dup(directory);
    if (listed < 0)
        return;
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(::fdopendir(listed), ::closedir);
    if (!entries) {
        ::close(listed);
        return;
    }
    // The names first: the folder is not read while it changes.
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(entries.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    for (const QByteArray &name : names) {
        if (name.contains(setAsideMark) || (level == 0 && name == desktop::SingleInstance::lockFileName))
            continue;
        struct stat status {};
        if (::fstatat(directory, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString path = within.isEmpty() ? core::decodeFileName(name)
                                              : within + QLatin1Char('/') + core::decodeFileName(name);
        if (!isPlainEntry(status)) {
            if (!setAside(directory, name).isEmpty())
                setAsideNow << path;
            continue;
        }
        if (!S_ISDIR(status.st_mode) || level >= deepestLevel)
            continue;
        const int inner = ::openat(directory, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        setAsideIn(inner, path, level + 1, setAsideNow);
        ::close(inner);
    }
}

} // namespace

QStringList setAsideStrayProfileEntries(const QString &folder)
{
    QStringList setAsideNow;
    const int directory = ::open(core::encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return setAsideNow;
    setAsideIn(directory, QString(), 0, setAsideNow);
    ::close(directory);
    return setAsideNow;
}

} // namespace web
