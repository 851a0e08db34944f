#pragma once

#include <QString>
#include <cstddef>
#include <span>

namespace core {

// A regular file written whole under a temporary name in its folder and then
// renamed onto its path, never written through whatever was there. The file
// stays open for as long as the object lives, so its content can be read
// through readPath() even after another process has replaced or removed the
// name.
class ReplacedFile {
public:
    // Refuses a symbolic link, a folder, a FIFO, a device, a socket or a
    // read-only file at the path, and any failure to make the temporary file
    // or to rename it, with 'Cannot create file "%s". %s' (the full path and
    // a reason). A write that falls short throws "Stream write error". On
    // failure nothing is left under the temporary name and the path keeps
    // what it held.
    ReplacedFile(const QString &path, std::span<const std::byte> bytes);
    ~ReplacedFile();
    ReplacedFile(ReplacedFile &&other) noexcept;
    ReplacedFile &operator=(ReplacedFile &&other) noexcept;
    ReplacedFile(const ReplacedFile &) = delete;
    ReplacedFile &operator=(const ReplacedFile &) = delete;

    QString path() const { return path_; }

    // A path that opens this very file for as long as the object lives,
    // whatever became of its name: the process's entry for the open descriptor.
    QString readPath() const;

    // Deletes the path if it still names this file; a file another process
    // put there stays. Returns whether a file was deleted.
    bool removeIfStillNamed() const;

private:
    // Whether the path still names the file this object wrote.
    bool isStillNamed() const;

    QString path_;
    int fd_ = -1;
};

} // namespace core
