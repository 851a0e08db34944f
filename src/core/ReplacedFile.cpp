#include "ReplacedFile.h"

#include "core/Error.h"
#include "FileNameEncoding.h"
#include "FileReplacement.h"
#include "Files.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {
namespace {

[[noreturn]] void failCreate(const QString &path, const QString &reason)
{
    QString full = path;
    if (!QDir::isAbsolutePath(path)) {
        try {
            full = currentDirectory() + QLatin1Char('/') + path;
        } catch (const Error &) {
            // No current directory to name: the path as it was given.
        }
    }
    full = QDir::cleanPath(full);
    throw core::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(full, reason));
}

// Why what lies at the path may not be replaced, or an empty text when it
// may: nothing there, or a regular file the user may write. A file without
// any write permission counts as read-only also for root, who could write it.
QString refusalOf(const QString &path)
{
    const QByteArray name = encodeFileName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemErrorText(errno);
    if (S_ISLNK(info.st_mode))
        return systemErrorText(ELOOP);
    if (S_ISDIR(info.st_mode))
        return systemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("Not a regular file");
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return systemErrorText(EACCES);
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return systemErrorText(errno);
    return {};
}

} // namespace

ReplacedFile::ReplacedFile(const QString &path, std::span<const std::byte> bytes) : path_(path)
{
    if (const QString refusal = refusalOf(path); !refusal.isEmpty())
        failCreate(path, refusal);

    // The name itself is never opened: a FIFO there would block, a device
    // would take the bytes. The new file is made beside it and renamed;
    // whatever came to the name meanwhile is replaced as a name, and a
    // folder there makes the rename fail.
    FileReplacement replacement;
    if (!replacement.create(path, 0644))
        failCreate(path, systemErrorText(errno));
    if (!writeAll(replacement.descriptor(), bytes))
        throw core::Error(QStringLiteral("Stream write error"));
    if (!replacement.commit(false))
        failCreate(path, systemErrorText(errno));
    fd_ = replacement.release();
}

ReplacedFile::~ReplacedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

ReplacedFile::ReplacedFile(ReplacedFile &&other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1))
{
}

ReplacedFile &ReplacedFile::operator=(ReplacedFile &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

QString ReplacedFile::readPath() const { return descriptorPath(fd_); }

bool ReplacedFile::isStillNamed() const { return namesOpenFile(path_, fd_, Links::AreNames); }

bool ReplacedFile::removeIfStillNamed() const
{
    // Another copy could rename its file onto the name between the look and
    // the unlink; no system call removes a name only if it holds a given file.
    return isStillNamed() && ::unlink(encodeFileName(path_).constData()) == 0;
}

} // namespace core
