#include "TemporaryFolder.h"

#include "BrandFailure.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Removes everything in the folder open as `folder` (borrowed).
void removeContent(int folder)
{
    ::fchmod(folder, S_IRWXU);
    const int listed = ::dup(folder);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> closing(entries, ::closedir);
    while (const dirent *entry = ::readdir(entries)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || ::unlinkat(folder, name, 0) == 0)
            continue;
        const int inner = ::openat(folder, name, kFolderFlags);
        if (inner < 0)
            continue;
        removeContent(inner);
        ::close(inner);
        ::unlinkat(folder, name, AT_REMOVEDIR);
    }
}

} // namespace

TemporaryFolder::TemporaryFolder(const QByteArray &pattern)
{
    // As QDir::tempPath() has it, but with the name's bytes kept.
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray path = base + '/' + pattern;
    if (!::mkdtemp(path.data()))
        throw BrandFailure(QStringLiteral("cannot make a temporary folder: %1; set TMPDIR to a writable folder")
                               .arg(core::systemErrorText(errno)));
    path_ = path;
}

TemporaryFolder::~TemporaryFolder()
{
    const int folder = ::open(path_.constData(), kFolderFlags);
    if (folder < 0)
        return;
    removeContent(folder);
    ::close(folder);
    ::rmdir(path_.constData());
}

QString TemporaryFolder::filePath(const QString &name) const
{
    return core::decodeFileName(path_) + QLatin1Char('/') + name;
}

} // namespace brand
