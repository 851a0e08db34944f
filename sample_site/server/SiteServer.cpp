#include "SiteServer.h"

#include <sys/socket.h>

#include "PageTemplate.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr const char* kLoopback = "127.0.0.1";

void sendNotFound(httplib::Response& response)
{
    response.status = 404;
    response.set_content("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Not found</title>"
                         "</head><body><h1>Not found</h1><p><a href=\"/\">Zentravo home</a></p></body></html>\n",
                         "text/html; charset=utf-8");
}

std::optional<std::string> readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(content).str();
}

} // namespace

SiteServer::SiteServer(const std::filesystem::path& root, RequestLog& log, std::chrono::milliseconds delay)
    : pages_(root), log_(log), delay_(delay)
{
    server_.set_keep_alive_timeout(1);  // stop() waits for idle connections no longer
    server_.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response&) { return beforeRouting(request); });
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        this->answer(request, response);
    };
    server_.Get(".*", answer);
    server_.Post(".*", answer);
    // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which
    // would let a second server take the same port and half its requests.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error\n", "text/plain; charset=utf-8");
    });
}

int SiteServer::bind(int port)
{
    if (port == 0)
        return server_.bind_to_any_port(kLoopback);
    return server_.bind_to_port(kLoopback, port) ? port : -1;
}

bool SiteServer::serve()
{
    {
        const std::lock_guard lock(stopMutex_);
        if (stopping_)
            return true;
    }
    return server_.listen_after_bind();
}

void SiteServer::stop()
{
    {
        const std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
}

httplib::Server::HandlerResponse SiteServer::beforeRouting(const httplib::Request& request)
{
    log_.append(request.method, request.target);
    if (delay_.count() > 0) {
        std::unique_lock lock(stopMutex_);
        stopped_.wait_for(lock, delay_, [this] { return stopping_; });
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

void SiteServer::answer(const httplib::Request& request, httplib::Response& response) const
{
    response.set_header("Cache-Control", "no-store");
    if (request.path == "/favicon.ico") {
        sendNotFound(response);
        return;
    }
    const std::optional<Page> page = pages_.resolve(request.path);
    if (!page) {
        sendNotFound(response);
        return;
    }
    std::optional<std::string> content = readFile(page->file);
    if (!content) {
        sendNotFound(response);
        return;
    }
    if (page->isRedirect) {
        // See Other after a form, so that the client asks with GET.
        const std::string location = content->substr(0, content->find_first_of("\r\n"));
        response.set_redirect(location, request.method == "POST" ? 303 : 302);
        return;
    }
    if (page->isHtml) {
        PageValues values;
        values.referral = request.get_param_value("ref");
        values.posted = request.method == "POST";
        content = fillPage(*content, values);
    }
    if (page->isDownload)
        response.set_header("Content-Disposition",
                            "attachment; filename=\"" + page->file.filename().string() + "\"");
    response.set_content(std::move(*content), page->contentType.c_str());
}
