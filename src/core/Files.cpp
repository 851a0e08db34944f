/*
 * Small helpers over system calls for descriptors, error texts and the current directory. Paths
 * cross into and out of QString through the file name encoding, so names that are not UTF-8 still
 * reach the same file.
 */
#include "Files.h"

#include "FileNameEncoding.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

QString descriptorPath(int descriptor) { return QStringLiteral("/proc/self/fd/%1").arg(descriptor); }

bool namesOpenFile(const QString &path, int descriptor, Links links)
{
    struct stat named {};
    struct stat held {};
    const QByteArray name = encodeFileName(path);
    const int looked = links == Links::Follow ? ::stat(name.constData(), &named) : ::lstat(name.constData(), &named);
    // The results in named and held are compared only after both calls succeeded; a negative
    // descriptor or a missing path gives false.
    return descriptor >= 0 && looked == 0 && ::fstat(descriptor, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

QString systemErrorText(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() && (text.back().isSpace() || text.back().category() == QChar::Other_Control ||
                               text.back() == QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString currentDirectory()
{
    std::vector<char> buffer(4096);
    // ERANGE means the buffer is too small, so it doubles from 4096 to 8192 and onwards; another
    // error is raised.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw core::Error(QStringLiteral("Cannot read the current directory: %1").arg(systemErrorText(errno)));
        buffer.resize(buffer.size() * 2);
    }
    return decodeFileName(buffer.data());
}

} // namespace core
