#pragma once

#include "core/Error.h"

#include <QString>
#include <cstddef>
#include <span>

namespace platform {

// The process's current directory: a full path, no trailing "/" but at the root.
QString currentDirectory();

// Deletes a file; the result says whether it went.
bool deleteFile(const QString &path);

// A file created anew for writing (an existing one is truncated), never
// through a symbolic link; closed when the object goes.
class WriteFile {
public:
    // Throws 'Cannot create file "%s". %s' with the full path and the
    // system's text for the failure.
    explicit WriteFile(const QString &path);
    ~WriteFile();
    WriteFile(const WriteFile &) = delete;
    WriteFile &operator=(const WriteFile &) = delete;

    // Writes all bytes; throws "Stream write error" when fewer go out.
    void write(std::span<const std::byte> bytes);

private:
    int fd_ = -1;
};

} // namespace platform
