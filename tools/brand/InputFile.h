#pragma once

#include <QString>
#include <cstddef>
#include <span>

// A regular file opened for reading and mapped read-only: its bytes for the
// checks and the checksum, its descriptor for copying them in the kernel.
// Closed and unmapped when the object goes.
class InputFile {
public:
    // Opens `path` (a link given by the user is followed to its file). A
    // folder, FIFO, device or socket is refused before it is read, and opened
    // without waiting for a writer. Throws BrandFailure naming `what` and the
    // option that gave the path.
    InputFile(const QString &path, const QString &what, const QString &option);
    // Takes over `descriptor`, already open for reading; refused as above.
    InputFile(int descriptor, const QString &path, const QString &what, const QString &option);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    std::span<const std::byte> bytes() const { return {data_, size_}; }
    int descriptor() const { return fd_; }

private:
    void map(const QString &path, const QString &what, const QString &option);

    int fd_ = -1;
    const std::byte *data_ = nullptr;
    std::size_t size_ = 0;
};

// What kind of file `mode` is, for a message: "a folder", "a FIFO", ...;
// empty for a regular file.
QString fileKind(unsigned mode);

// Writes `bytes`, which lie at `offset` in the file open as `from`, to the
// end of `to`: copied in the kernel where the file systems allow it, else
// written from the mapping. False with errno set when it fails.
bool appendRange(int to, int from, std::size_t offset, std::span<const std::byte> bytes);
// Writes all of `bytes` to `to`. False with errno set when it fails.
bool appendBytes(int to, std::span<const std::byte> bytes);
