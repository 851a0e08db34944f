#pragma once

#include "PageResolver.h"
#include "RequestLog.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

// The sample member site on 127.0.0.1: serves the pages folder for GET and
// POST, logs every request line as it arrives, and can hold every answer
// back for a while to stand in for a slow server.
class SiteServer {
public:
    SiteServer(const std::filesystem::path& root, RequestLog& log, std::chrono::milliseconds delay);
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // Binds 127.0.0.1:port (0 = any free port) and listens; returns the port or -1.
    int bind(int port);
    // Answers requests until stop(); returns false when serving failed.
    bool serve();
    // Safe from any thread, before or during serve(): serve() returns soon.
    void stop();

private:
    httplib::Server::HandlerResponse beforeRouting(const httplib::Request& request);
    void answer(const httplib::Request& request, httplib::Response& response) const;

    PageResolver pages_;
    RequestLog& log_;
    std::chrono::milliseconds delay_;
    httplib::Server server_;

    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};
