/*
 * Wraps the system's file calls for Qt paths, which pass through QFile's name encoding. Failures
 * are thrown as core::Error, except that deleteFile answers false. A WriteFile holds one
 * descriptor from construction to destruction, and write sends its bytes there in order.
 */
#include "Files.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// The system's text for an error code, without trailing blanks, control
// characters and periods.
QString systemErrorText(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() && (text.back().isSpace() || text.back().category() == QChar::Other_Control ||
                               text.back() == QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString currentDirectory()
{
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 and on; other
    // errors throw.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw core::Error(QStringLiteral("Cannot read the current directory: %1").arg(systemErrorText(errno)));
        buffer.resize(buffer.size() * 2);
    }
    return QFile::decodeName(buffer.data());
}

bool deleteFile(const QString &path) { return ::unlink(QFile::encodeName(path).constData()) == 0; }

WriteFile::WriteFile(const QString &path)
{
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // Saved at once, because the calls that build the message can change errno.
        const int error = errno;
        throw core::Error(QStringLiteral("Cannot create file \"%1\". %2")
                        .arg(QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)),
                             systemErrorText(error)),
                    "EFCreateError");
    }
}

WriteFile::~WriteFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void WriteFile::write(std::span<const std::byte> bytes)
{
    // One call may take only part of the data: if 4 of 10 bytes go out, the next pass sends the
    // other 6.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could repeat without progress.
        if (n <= 0)
            throw core::Error(QStringLiteral("Stream write error"), "EWriteError");
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

} // namespace platform
