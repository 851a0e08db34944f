#include "OutputFile.h"

#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace brand {

namespace {

// The process's umask, as the kernel reports it in /proc/self/status:
// reading it with umask() would set it for a moment, for every thread of
// the process (the copy window's included).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line; !(line = status.readLine(256)).isEmpty();) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    // A kernel older than 4.7 does not say: the usual mask.
    return 022;
}

} // namespace

OutputFile::OutputFile(QString path) : path_(std::move(path)) {}

bool OutputFile::fail()
{
    error_ = core::systemErrorText(errno);
    return false;
}

bool OutputFile::open()
{
    if (!file_.create(path_, 0600))
        return fail();
    // As a newly created file would be: 0666 less the user's umask.
    return setPermissions(0666 & ~currentUmask());
}

QString OutputFile::temporaryPath() const
{
    return core::decodeFileName(file_.temporaryName());
}

bool OutputFile::setPermissions(unsigned mode)
{
    return ::fchmod(file_.descriptor(), static_cast<mode_t>(mode & 0777)) == 0 || fail();
}

bool OutputFile::write(std::span<const std::byte> bytes)
{
    return core::writeAll(file_.descriptor(), bytes) || fail();
}

bool OutputFile::commit()
{
    return file_.commit(true) || fail();
}

} // namespace brand
