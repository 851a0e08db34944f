#include "RequestLog.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

RequestLog::RequestLog(const std::filesystem::path& file)
    : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644))
{
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open log " + file.string());
}

RequestLog::~RequestLog()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void RequestLog::append(std::string_view method, std::string_view target)
{
    if (fd_ < 0)
        return;
    std::string line;
    line.reserve(method.size() + target.size() + 2);
    line.append(method).append(" ");
    // A raw target never holds a line break (the HTTP parser stops there),
    // but keep one line per request whatever arrives.
    for (const char c : target)
        line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    line.push_back('\n');

    const std::lock_guard lock(mutex_);
    std::string_view rest(line);
    while (!rest.empty()) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;  // a full disk loses log lines, never the answer
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}
