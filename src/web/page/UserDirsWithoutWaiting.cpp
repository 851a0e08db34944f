#include "UserDirsWithoutWaiting.h"

#include "core/FileNameEncoding.h"
#include "core/RegularFile.h"
#include "core/UserDirsFile.h"

#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace web {

UserDirsWithoutWaiting::UserDirsWithoutWaiting()
{
    const QString path = core::userDirsFilePath();
    const core::RegularFile file(path);
    if (file.failure() != core::RegularFile::Failure::NotRegular)
        return;
    const mode_t mode = file.status().st_mode;
    if (S_ISFIFO(mode)) {
        fifo_ = core::encodeFileName(path);
        // Each open for writing waits for a reader and lets it through; the
        // reader then finds the FIFO without a writer: its end.
        writer_ = std::thread([this] {
            while (!done_.load()) {
                const int descriptor = ::open(fifo_.constData(), O_WRONLY | O_CLOEXEC);
                if (descriptor < 0)
                    return;
                // Only ever a FIFO: anything put in its place is left alone.
                struct stat status {};
                const bool fifo = ::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode);
                ::close(descriptor);
                if (!fifo)
                    return;
            }
        });
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        testMode_ = true;
        wasTestMode_ = QStandardPaths::isTestModeEnabled();
        QStandardPaths::setTestModeEnabled(true);
    }
}

UserDirsWithoutWaiting::~UserDirsWithoutWaiting()
{
    if (writer_.joinable()) {
        done_.store(true);
        // A reader of our own lets the writer's last open through, and no
        // open waits while it is held.
        const int reader = ::open(fifo_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0)
            ::close(reader);
    }
    if (testMode_)
        QStandardPaths::setTestModeEnabled(wasTestMode_);
}

} // namespace web
