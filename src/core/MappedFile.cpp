/*
 * Maps a regular file read-only and ties the mapping and its descriptor to one object. Both
 * opening constructors end in map(), which checks the file and fills the fields, and release()
 * undoes whatever part of that was done. A move hands over all three fields and leaves the source
 * empty, so each mapping has one owner.
 */
#include "MappedFile.h"

#include "FileNameEncoding.h"
#include "Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {
MappedFile::MappedFile(const QString &path)
{
    // O_NONBLOCK: a FIFO opens without waiting for a writer, to be refused
    // below with every other file that is not a regular one.
    fd_ = ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw FileReadError(path, systemErrorText(errno));
    map(path);
}

MappedFile::MappedFile(int descriptor, const QString &path) : fd_(descriptor) { map(path); }

void MappedFile::map(const QString &path)
{
    // A constructor that throws gets no destructor call, so the descriptor is closed here. The
    // reason is built from errno before release() runs, whose system calls could change it.
    const auto fail = [&](const QString &reason) {
        release();
        return FileReadError(path, reason);
    };
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        throw fail(systemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throw fail(QStringLiteral("it is not a regular file"));
    // mmap refuses a length of zero; an empty file stays open with an empty span.
    if (info.st_size == 0)
        return;
    void *mapping = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (mapping == MAP_FAILED)
        throw fail(systemErrorText(errno));
    data_ = static_cast<const std::byte *>(mapping);
    size_ = static_cast<std::size_t>(info.st_size);
}

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0))
{
}

MappedFile &MappedFile::operator=(MappedFile &&other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::release() noexcept
{
    if (data_)
        ::munmap(const_cast<std::byte *>(data_), size_);
    if (fd_ >= 0)
        ::close(fd_);
    // The reset makes a second release() do nothing.
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
}

} // namespace core
