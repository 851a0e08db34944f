#pragma once

#include "core/MappedFile.h"

#include <QString>
#include <cstddef>
#include <span>

namespace brand {

// The tool's inputs, mapped read-only (core::MappedFile): their bytes for
// the checks and the checksum, their descriptors for copying them in the
// kernel.

// Maps `path` (a link given by the user is followed to its file). A folder,
// FIFO, device or socket is refused before it is opened. Throws BrandFailure
// naming `what` and the option that gave the path.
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
