#include "OutputFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

OutputFile::OutputFile(QString path) : path_(std::move(path)) {}

bool OutputFile::fail()
{
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool OutputFile::open()
{
    if (!file_.create(path_, 0600))
        return fail();
    // As a newly created file would be: 0666 less the user's umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return setPermissions(0666 & ~mask);
}

QString OutputFile::temporaryPath() const
{
    return QFile::decodeName(file_.temporaryName());
}

bool OutputFile::setPermissions(unsigned mode)
{
    return ::fchmod(file_.descriptor(), static_cast<mode_t>(mode & 0777)) == 0 || fail();
}

bool OutputFile::write(const char *data, qint64 size)
{
    return core::writeAll(file_.descriptor(), std::as_bytes(std::span(data, static_cast<std::size_t>(size)))) ||
           fail();
}

bool OutputFile::commit()
{
    return file_.commit(true) || fail();
}
