#include "OutputFile.h"

#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace brand {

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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return setPermissions(0666 & ~mask);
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
