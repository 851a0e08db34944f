#include "Files.h"

#include "FileNameEncoding.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace core {

QString descriptorPath(int descriptor) { return QStringLiteral("/proc/self/fd/%1").arg(descriptor); }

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
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw core::Error(QStringLiteral("Cannot read the current directory: %1").arg(systemErrorText(errno)));
        buffer.resize(buffer.size() * 2);
    }
    return decodeFileName(buffer.data());
}

} // namespace core
