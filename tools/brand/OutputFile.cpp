#include "OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputFile::OutputFile(QString path) : path_(std::move(path)) {}

OutputFile::~OutputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
}

bool OutputFile::fail()
{
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool OutputFile::open()
{
    const QFileInfo info(path_);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + QLatin1Char('.') +
                                           info.fileName() + QStringLiteral(".XXXXXX"));
    // mkostemp creates the name with O_EXCL, mode 0600.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        return fail();
    temporary_ = pattern;
    // As a newly created file would be: 0666 less the user's umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return setPermissions(0666 & ~mask);
}

QString OutputFile::temporaryPath() const
{
    return QFile::decodeName(temporary_);
}

bool OutputFile::setPermissions(unsigned mode)
{
    return ::fchmod(fd_, static_cast<mode_t>(mode & 0777)) == 0 || fail();
}

bool OutputFile::write(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail();
        data += n;
        size -= n;
    }
    return true;
}

bool OutputFile::commit()
{
    if (::fsync(fd_) != 0)
        return fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail();
    if (::rename(temporary_.constData(), QFile::encodeName(path_).constData()) != 0)
        return fail();
    temporary_.clear();
    return true;
}
