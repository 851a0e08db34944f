#pragma once

#include "core/FileReplacement.h"

#include <QString>
#include <cstddef>
#include <span>

namespace brand {

// A file the tool writes, through core::FileReplacement: its bytes go to a
// new temporary file in the output's folder, which commit() flushes to disk
// and renames onto the output path. The rename replaces whatever entry had
// that name, a symbolic link included, and never writes through it. A file
// that is not committed is removed when the object goes, so a failure
// leaves nothing behind.
class OutputFile {
public:
    explicit OutputFile(QString path);
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Creates the temporary file, with the permissions a new file gets;
    // false with errorString() on failure.
    bool open();
    int handle() const { return file_.descriptor(); }
    // The temporary file's path, for a program that writes the bytes in
    // place (it must not replace the file: commit() syncs this one).
    QString temporaryPath() const;
    bool setPermissions(unsigned mode);
    bool write(std::span<const std::byte> bytes);
    // Flushes and renames the temporary file onto the output path.
    bool commit();
    QString errorString() const { return error_; }

private:
    bool fail();

    QString path_;
    core::FileReplacement file_;
    QString error_;
};

} // namespace brand
