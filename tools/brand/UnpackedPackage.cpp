#include "UnpackedPackage.h"

#include "BrandFailure.h"
#include "InputFile.h"
#include "TerminalText.h"
#include "core/Bytes.h"
#include "core/FileNameEncoding.h"
#include "core/FileReplacement.h"
#include "core/Files.h"

#include <QStringList>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;


// Closes a descriptor when it goes.
struct Closing {
    int fd;
    ~Closing()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

UnpackedPackage::UnpackedPackage(const QString &root, const QString &package) : package_(package)
{
    root_ = ::open(core::encodeFileName(root).constData(), kFolderFlags);
    if (root_ < 0)
        throw BrandFailure(QStringLiteral("cannot open the unpacked package %1: %2").arg(terminalText(root), core::systemErrorText(errno)));
}

UnpackedPackage::~UnpackedPackage() { ::close(root_); }

void UnpackedPackage::refuse(const QString &member, const QString &problem) const
{
    throw BrandFailure(QStringLiteral("%1 cannot be used: its member %2 %3; give the zentravo .deb file as it was "
                                      "built")
                           .arg(terminalText(package_), terminalText(member), problem));
}

int UnpackedPackage::openFolderOf(const QString &member, QByteArray *name, bool make) const
{
    const QStringList parts = member.split(QLatin1Char('/'));
    int folder = ::dup(root_);
    QString path;
    for (qsizetype i = 0; i + 1 < parts.size() && folder >= 0; ++i) {
        path += (i ? QStringLiteral("/") : QString()) + parts[i];
        const QByteArray part = core::encodeFileName(parts[i]);
        if (make && ::mkdirat(folder, part.constData(), 0755) != 0 && errno != EEXIST) {
            const int error = errno;
            ::close(folder);
            refuse(path, QStringLiteral("cannot be made (%1)").arg(core::systemErrorText(error)));
        }
        const int next = ::openat(folder, part.constData(), kFolderFlags);
        const int error = errno;
        if (next < 0) {
            struct stat info {};
            const bool exists = ::fstatat(folder, part.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
            ::close(folder);
            if (!exists && error == ENOENT) {
                errno = ENOENT;
                return -1;
            }
            if (exists && !S_ISDIR(info.st_mode))
                refuse(path, QStringLiteral("is %1, not a folder").arg(fileKind(info.st_mode)));
            refuse(path, QStringLiteral("cannot be opened (%1)").arg(core::systemErrorText(error)));
        }
        ::close(folder);
        folder = next;
    }
    *name = core::encodeFileName(parts.last());
    return folder;
}

std::optional<int> UnpackedPackage::open(const QString &member) const
{
    QByteArray name;
    const Closing folder{openFolderOf(member, &name)};
    if (folder.fd < 0)
        return std::nullopt;
    // O_NONBLOCK: a FIFO opens without waiting for a writer, to be refused.
    const int fd = ::openat(folder.fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    struct stat info {};
    if (fd < 0) {
        if (::fstatat(folder.fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 && error == ENOENT)
            return std::nullopt;
        if (!S_ISREG(info.st_mode))
            refuse(member, QStringLiteral("is %1, not a regular file").arg(fileKind(info.st_mode)));
        refuse(member, QStringLiteral("cannot be opened (%1)").arg(core::systemErrorText(error)));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse(member, QStringLiteral("is %1, not a regular file").arg(fileKind(info.st_mode)));
    }
    return fd;
}

std::optional<QByteArray> UnpackedPackage::read(const QString &member) const
{
    const auto fd = open(member);
    if (!fd)
        return std::nullopt;
    const Closing file{*fd};
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw BrandFailure(QStringLiteral("cannot read the member %1 of %2: %3")
                                   .arg(terminalText(member), terminalText(package_), core::systemErrorText(errno)));
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

void UnpackedPackage::checkControlMembers() const
{
    const int folder = ::openat(root_, "DEBIAN", kFolderFlags);
    if (folder < 0) {
        struct stat info {};
        if (::fstatat(root_, "DEBIAN", &info, AT_SYMLINK_NOFOLLOW) != 0)
            return;  // no control data: the control file's check says so
        refuse(QStringLiteral("DEBIAN"), QStringLiteral("is %1, not a folder").arg(fileKind(info.st_mode)));
    }
    DIR *entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        throw BrandFailure(QStringLiteral("cannot list the control members of %1: %2").arg(terminalText(package_), core::systemErrorText(errno)));
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> closing(entries, ::closedir);
    while (const dirent *entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            refuse(QStringLiteral("DEBIAN/") + core::decodeFileName(entry->d_name),
                   QStringLiteral("is %1, not a regular file").arg(fileKind(info.st_mode)));
    }
}

void UnpackedPackage::replace(const QString &member, unsigned mode, const std::function<bool(int)> &write) const
{
    QByteArray name;
    const Closing folder{openFolderOf(member, &name)};
    const auto failure = [&](int error) {
        return BrandFailure(QStringLiteral("cannot write the member %1 of the unpacked package: %2; free some space "
                                           "in the temporary folder")
                                .arg(terminalText(member), core::systemErrorText(error)));
    };
    if (folder.fd < 0)
        throw failure(errno);
    core::FileReplacement replacement;
    if (!replacement.create(folder.fd, name, 0600) || !write(replacement.descriptor()) ||
        ::fchmod(replacement.descriptor(), static_cast<mode_t>(mode & 0777)) != 0 || !replacement.commit(false))
        throw failure(errno);
}

void UnpackedPackage::write(const QString &member, unsigned mode, const QByteArray &bytes) const
{
    {
        QByteArray name;
        const Closing folder{openFolderOf(member, &name, true)};
    }
    replace(member, mode, [&](int fd) { return core::writeAll(fd, core::bytesOf(bytes)); });
}

void UnpackedPackage::remove(const QString &member) const
{
    QByteArray name;
    const Closing folder{openFolderOf(member, &name)};
    if (folder.fd < 0)
        return;
    struct stat info {};
    if (::fstatat(folder.fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISREG(info.st_mode))
        refuse(member, QStringLiteral("is %1, not a regular file").arg(fileKind(info.st_mode)));
    if (::unlinkat(folder.fd, name.constData(), 0) != 0)
        refuse(member, QStringLiteral("cannot be removed (%1)").arg(core::systemErrorText(errno)));
}

} // namespace brand
