#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <span>
#include <sys/types.h>

namespace core {

// Writes all of `bytes` to `fd`. False with errno set when it fails.
bool writeAll(int fd, std::span<const std::byte> bytes);

// A new file made under a fresh hidden name beside a name (".NAME.RANDOM"),
// written whole and then renamed onto the name: whatever had the name (a
// symbolic link included) is replaced as a name, never written through,
// and a failure leaves the name as it was. The temporary name goes with the
// object unless it was committed.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Makes the new file, open for reading and writing, with `mode`, beside
    // `path`; or beside `name` in the folder open as `folder` (borrowed; it
    // must stay open until commit()). False with errno set when it fails.
    bool create(const QString &path, mode_t mode);
    bool create(int folder, const QByteArray &name, mode_t mode);

    int descriptor() const { return fd_; }
    // The new file's path (relative to the folder when made in one).
    QByteArray temporaryName() const { return temporary_; }

    // Renames the new file onto the name, after flushing it to disk when
    // `sync`. The descriptor stays open until release() or the object goes.
    // False with errno set when it fails; the temporary name then goes.
    bool commit(bool sync);
    // Hands the descriptor over to the caller.
    int release();

private:
    int folder_ = -1;  // AT_FDCWD for a path
    QByteArray name_;
    QByteArray temporary_;
    int fd_ = -1;
};

} // namespace core
