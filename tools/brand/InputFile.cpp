#include "InputFile.h"

#include "BrandOptions.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

InputFile::InputFile(const QString &path, const QString &what, const QString &option)
{
    const auto failure = [&](const QString &why) {
        return BrandFailure(QStringLiteral("cannot read the %1 %2: %3; check the file given with %4")
                                .arg(what, path, why, option));
    };
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw failure(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd_);
        throw failure(S_ISREG(info.st_mode) ? QString::fromLocal8Bit(std::strerror(error))
                                            : QStringLiteral("it is not a regular file"));
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ == 0)
        return;
    void *mapping = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (mapping == MAP_FAILED) {
        const int error = errno;
        ::close(fd_);
        throw failure(QString::fromLocal8Bit(std::strerror(error)));
    }
    data_ = static_cast<const std::byte *>(mapping);
}

InputFile::~InputFile()
{
    if (data_)
        ::munmap(const_cast<std::byte *>(data_), size_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool appendBytes(int to, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(to, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool appendRange(int to, int from, std::size_t offset, std::span<const std::byte> bytes)
{
    auto in = static_cast<off_t>(offset);
    while (!bytes.empty()) {
        const ssize_t n = ::copy_file_range(from, &in, to, nullptr, bytes.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)  // not between these file systems (or the file shrank): write the rest from the mapping
            return appendBytes(to, bytes);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}
