#pragma once

#include "core/Error.h"
#include "core/MappedFile.h"

#include <QString>
#include <cstddef>
#include <span>

namespace brand {

// The tool's inputs, mapped read-only (core::MappedFile): their bytes for
// the checks and the checksum, their descriptors for copying them in the
// kernel.

// A file that cannot be an input: it cannot be looked at (`detail` is the
// system's reason), or it is not a regular file (`detail` is what it is,
// as fileKind() says it).
class InputRefusal : public core::Error {
public:
    enum class Reason { CannotLookAt, NotRegular };
    InputRefusal(Reason reason, const QString &detail) : core::Error(detail), reason_(reason) {}
    Reason reason() const { return reason_; }
    QString detail() const { return message(); }

private:
    Reason reason_;
};

// The one check of every file the tool or the copy window takes: maps
// `path` (a link is followed to its file) when it is a regular file. A
// folder, FIFO, device or socket is refused (InputRefusal) before it is
// opened: opening a device may act on it. A file that cannot be read
// throws core::FileReadError.
core::MappedFile mapRegularFile(const QString &path);

// mapRegularFile() for the command line: throws BrandFailure naming `what`
// and the option that gave the path.
core::MappedFile mapInput(const QString &path, const QString &what, const QString &option);
// Maps the file open as `descriptor`, which it takes over; refused as above.
core::MappedFile mapInput(int descriptor, const QString &path, const QString &what, const QString &option);

// What kind of file `mode` is, for a message: "a folder", "a FIFO", ...;
// empty for a regular file.
QString fileKind(unsigned mode);

// Writes `bytes`, which lie at `offset` in the file open as `from`, to the
// end of `to`: copied in the kernel where the file systems allow it, else
// written from the mapping. False with errno set when it fails.
bool appendRange(int to, int from, std::size_t offset, std::span<const std::byte> bytes);

} // namespace brand
