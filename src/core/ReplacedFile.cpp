#include "ReplacedFile.h"

#include "core/Error.h"
#include "Files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {
namespace {

[[noreturn]] void failCreate(const QString &path, const QString &reason)
{
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    throw core::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(full, reason), "EFCreateError");
}

// Why what lies at the path may not be replaced, or an empty text when it
// may: nothing there, or a regular file the user may write. A file without
// any write permission counts as read-only also for root, who could write it.
QString refusalOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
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

// A fresh name beside the path: the folder, a ".", the file's name and a
// random suffix.
QString temporaryNameFor(const QString &path)
{
    const auto slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    return folder + QLatin1Char('.') + name + QLatin1Char('.') +
           QString::number(QRandomGenerator::system()->generate64(), 36);
}

bool writeAll(int fd, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

ReplacedFile::ReplacedFile(const QString &path, std::span<const std::byte> bytes) : path_(path)
{
    if (const QString refusal = refusalOf(path); !refusal.isEmpty())
        failCreate(path, refusal);

    // The name itself is never opened: a FIFO there would block, a device
    // would take the bytes. The new file is made beside it and renamed.
    QByteArray temporary;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary = QFile::encodeName(temporaryNameFor(path));
        fd_ = ::open(temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100))
            failCreate(path, systemErrorText(errno));
    }
    const auto discard = [&] {
        ::unlink(temporary.constData());
        ::close(std::exchange(fd_, -1));
    };
    if (!writeAll(fd_, bytes)) {
        discard();
        throw core::Error(QStringLiteral("Stream write error"), "EWriteError");
    }
    // Whatever came to the name meanwhile is replaced as a name; a folder
    // there makes the rename fail.
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        discard();
        failCreate(path, systemErrorText(error));
    }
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

QString ReplacedFile::readPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

bool ReplacedFile::isStillNamed() const
{
    struct stat named {};
    struct stat held {};
    return fd_ >= 0 && ::lstat(QFile::encodeName(path_).constData(), &named) == 0 && ::fstat(fd_, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool ReplacedFile::removeIfStillNamed() const
{
    // Another copy could rename its file onto the name between the look and
    // the unlink; no system call removes a name only if it holds a given file.
    return isStillNamed() && ::unlink(QFile::encodeName(path_).constData()) == 0;
}

} // namespace core
