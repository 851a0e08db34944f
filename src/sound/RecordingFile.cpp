#include "RecordingFile.h"

#include "PlayerError.h"

#include <QFile>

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
}

RecordingFile::~RecordingFile() { ::close(descriptor_); }

QByteArray RecordingFile::uri() const
{
    return QByteArrayLiteral("file:///proc/self/fd/") + QByteArray::number(descriptor_);
}

} // namespace sound
