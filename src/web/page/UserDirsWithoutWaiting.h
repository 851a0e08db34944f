#pragma once

#include <QByteArray>
#include <atomic>
#include <thread>

namespace web {

// While it lives, Qt's own reading of the desktop's user-dirs.dirs waits on
// nothing. The engine's profile asks QStandardPaths for the download
// folder as it is made (the program then sets the folder itself), and
// QStandardPaths opens and reads that file as a regular one: a FIFO of
// that name would hold the start for ever, a device feed it without end.
// - A FIFO: a writer of this object's own meets each reader that opens it
//   and leaves at once, so that Qt reads an empty file.
// - A device: Qt's test mode, which reads no user-dirs.dirs, is on. Qt
//   then names the engine's first folders under ~/.qttest instead of the
//   user's data folder: the engine's first data folder, unused once the
//   profile has its own.
// - A regular file, a folder, a socket or nothing: Qt reads it, or fails
//   to open it, without waiting; nothing is done.
class UserDirsWithoutWaiting {
public:
    UserDirsWithoutWaiting();
    ~UserDirsWithoutWaiting();
    UserDirsWithoutWaiting(const UserDirsWithoutWaiting &) = delete;
    UserDirsWithoutWaiting &operator=(const UserDirsWithoutWaiting &) = delete;

private:
    QByteArray fifo_;
    std::atomic<bool> done_{false};
    std::thread writer_;
    bool testMode_ = false;
    bool wasTestMode_ = false;
};

} // namespace web
