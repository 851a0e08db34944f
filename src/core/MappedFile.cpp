#include "MappedFile.h"

#include "Error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {
namespace {

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Error mapError(const QString &path, int error)
{
    return Error(QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

MappedFile::MappedFile(const QString &path)
{
    // O_NONBLOCK: a FIFO opens without waiting for a writer, to be refused
    // below with every other file that is not a regular one.
    Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        throw mapError(path, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw mapError(path, errno);
    if (!S_ISREG(info.st_mode))
        throw Error(QStringLiteral("Cannot read %1: it is not a regular file").arg(path));
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ == 0)
        return;
    void *mapping = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (mapping == MAP_FAILED) {
        size_ = 0;
        throw mapError(path, errno);
    }
    data_ = static_cast<const std::byte *>(mapping);
}

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedFile &MappedFile::operator=(MappedFile &&other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::release() noexcept
{
    if (data_)
        ::munmap(const_cast<std::byte *>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace core
