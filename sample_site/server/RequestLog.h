#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

// Appends one line per request to a file, each line written at once with a
// single write(2) so that a reader sees whole lines in arrival order.
class RequestLog {
public:
    RequestLog() = default;  // logs nothing
    explicit RequestLog(const std::filesystem::path& file);  // throws std::system_error
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void append(std::string_view method, std::string_view target);

private:
    int fd_ = -1;
    std::mutex mutex_;
};
