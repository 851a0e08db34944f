#pragma once

#include "Error.h"

#include <QString>
#include <cstddef>
#include <span>

namespace core {

// Why a file could not be mapped: "Cannot read PATH: REASON".
class FileReadError : public Error {
public:
    FileReadError(const QString &path, const QString &reason)
        : Error(QStringLiteral("Cannot read %1: %2").arg(path, reason)), reason_(reason) {}
    QString reason() const { return reason_; }

private:
    QString reason_;
};

// A whole regular file mapped read-only and kept open, for its bytes and for
// copying them in the kernel; unmapped and closed when the object goes.
class MappedFile {
public:
    MappedFile() = default;
    // Opens and maps the file (a link is followed). Throws FileReadError when
    // it cannot be opened or mapped, or is not a regular file (a FIFO opens
    // without waiting for a writer, to be refused).
    explicit MappedFile(const QString &path);
    // Maps the file open as `descriptor`, which it takes over (closed also
    // when it throws); `path` names it in the error.
    MappedFile(int descriptor, const QString &path);
    ~MappedFile();
    MappedFile(MappedFile &&other) noexcept;
    MappedFile &operator=(MappedFile &&other) noexcept;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::span<const std::byte> bytes() const { return {data_, size_}; }
    int descriptor() const { return fd_; }

private:
    void map(const QString &path);
    void release() noexcept;
    int fd_ = -1;
    const std::byte *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace core
