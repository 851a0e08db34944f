#include "InputFile.h"

#include "BrandFailure.h"
#include "TerminalText.h"
#include "core/FileNameEncoding.h"
#include "core/FileReplacement.h"
#include "core/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

namespace {

BrandFailure readFailure(const QString &path, const QString &what, const QString &option, const QString &why)
{
    return BrandFailure(
        QStringLiteral("cannot read the %1 %2: %3; check the file given with %4").arg(what, terminalText(path), why, option));
}

} // namespace

QString fileKind(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a FIFO");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("a device");
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    }
    return QStringLiteral("not a file");
}

core::MappedFile mapRegularFile(const QString &path)
{
    // Looked at before it is opened: opening a device may act on it.
    struct stat info {};
    if (::stat(core::encodeFileName(path).constData(), &info) != 0)
        throw InputRefusal(InputRefusal::Reason::CannotLookAt, core::systemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throw InputRefusal(InputRefusal::Reason::NotRegular, fileKind(info.st_mode));
    return core::MappedFile(path);
}

core::MappedFile mapInput(const QString &path, const QString &what, const QString &option)
{
    try {
        return mapRegularFile(path);
    } catch (const InputRefusal &e) {
        throw readFailure(path, what, option,
                          e.reason() == InputRefusal::Reason::NotRegular
                              ? QStringLiteral("it is %1, not a regular file").arg(e.detail())
                              : e.detail());
    } catch (const core::FileReadError &e) {
        throw readFailure(path, what, option, e.reason());
    }
}

core::MappedFile mapInput(int descriptor, const QString &path, const QString &what, const QString &option)
{
    struct stat info {};
    // The descriptor belongs to this function, so a refusal has to close it before throwing;
    // otherwise it is handed on to MappedFile.
    if (::fstat(descriptor, &info) == 0 && !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        throw readFailure(path, what, option, QStringLiteral("it is %1, not a regular file").arg(fileKind(info.st_mode)));
    }
    try {
        return core::MappedFile(descriptor, path);
    } catch (const core::FileReadError &e) {
        throw readFailure(path, what, option, e.reason());
    }
}

bool appendRange(int to, int from, std::size_t offset, std::span<const std::byte> bytes)
{
    auto in = static_cast<off_t>(offset);
    while (!bytes.empty()) {
        // The call moves `in` forward by what it copied; the null output offset makes it write at
        // the file position of `to` and advance that.
        const ssize_t n = ::copy_file_range(from, &in, to, nullptr, bytes.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)  // not between these file systems (or the file shrank): write the rest from the mapping
            return core::writeAll(to, bytes);
        // Keeps `bytes` in step with `in`: when 4096 of 10000 bytes were copied, 5904 remain, and
        // the fallback above would write just those.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace brand
