#include "RecordingFile.h"

#include "PlayerError.h"
#include "core/Files.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sound {

RecordingFile::RecordingFile(const QString &path)
{
    descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0)
        throw PlayerError(errno == ENOENT || errno == ENOTDIR ? QStringLiteral("Resource not found.")
                                                              : QStringLiteral("Could not open resource for reading."));
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor_);
        throw PlayerError(QStringLiteral("The recording is not a regular file."));
    }
    modified_ = info.st_mtim;
    size_ = info.st_size;
}

RecordingFile::~RecordingFile() { ::close(descriptor_); }

QByteArray RecordingFile::uri() const
{
    return QUrl::fromLocalFile(core::descriptorPath(descriptor_)).toEncoded();
}

bool RecordingFile::isStillAt(const QString &path) const
{
    struct stat held {};
    return core::namesOpenFile(path, descriptor_, core::Links::Follow) && ::fstat(descriptor_, &held) == 0 &&
           held.st_size == size_ && held.st_mtim.tv_sec == modified_.tv_sec &&
           held.st_mtim.tv_nsec == modified_.tv_nsec;
}

} // namespace sound
