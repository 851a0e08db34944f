/*
 * Replaces a file by way of a temporary one: create opens it, the caller writes through the
 * descriptor, and commit renames it. A non-empty temporary_ marks a name the destructor must still
 * unlink, and a non-negative fd_ a descriptor it must still close.
 */
#include "FileReplacement.h"

#include "FileNameEncoding.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {

bool writeAll(int fd, std::span<const std::byte> bytes)
{
    // write may take only part of the bytes, so the loop goes on with the rest.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller.
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

FileReplacement::~FileReplacement()
{
    if (!temporary_.isEmpty())
        ::unlinkat(folder_, temporary_.constData(), 0);
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileReplacement::create(const QString &path, mode_t mode)
{
    return create(AT_FDCWD, encodeFileName(path), mode);
}

bool FileReplacement::create(int folder, const QByteArray &name, mode_t mode)
{
    folder_ = folder;
    name_ = name;
    const auto slash = name.lastIndexOf('/');
    // The path "dir/a.txt" gives "dir/.a.txt."; staying in the same folder lets the rename work
    // within one file system.
    const QByteArray prefix = name.left(slash + 1) + '.' + name.mid(slash + 1) + '.';
    for (int attempt = 0; attempt <= 100; ++attempt) {
        const QByteArray candidate = prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        // O_EXCL refuses a name already taken, even by a symbolic link; only that failure leads to
        // another random name.
        fd_ = ::openat(folder, candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool FileReplacement::commit(bool sync)
{
    // The flush comes first, so the name is not moved to data that failed to reach the disk.
    if ((sync && ::fsync(fd_) != 0) ||
        ::renameat(folder_, temporary_.constData(), folder_, name_.constData()) != 0)
        return false;
    temporary_.clear();
    return true;
}

int FileReplacement::release() { return std::exchange(fd_, -1); }

} // namespace core
