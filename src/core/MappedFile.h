#pragma once

#include <QString>
#include <cstddef>
#include <span>

namespace core {

// A whole file mapped read-only; unmapped when the object goes.
class MappedFile {
public:
    MappedFile() = default;
    // Throws core::Error when the file cannot be opened or mapped, or is not
    // a regular file (a FIFO, a device, a folder).
    explicit MappedFile(const QString &path);
    ~MappedFile();
    MappedFile(MappedFile &&other) noexcept;
    MappedFile &operator=(MappedFile &&other) noexcept;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::span<const std::byte> bytes() const { return {data_, size_}; }

private:
    void release() noexcept;
    const std::byte *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace core
