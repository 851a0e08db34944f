// zentravo-site: the sample member site on the loopback interface, for the
// demo and the end-to-end tests.

#include "RequestLog.h"
#include "SiteOptions.h"
#include "SiteServer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Writes the port beside the final name first, then renames it into place,
// so a reader never sees a half-written file.
void writePortFile(const std::filesystem::path& file, int port)
{
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << '\n';
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, file);
}

// SIGTERM and SIGINT are blocked in every thread and taken by sigwait() in
// one thread that stops the server; SIGUSR1 only wakes that thread when
// the server ends for another reason.
sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGUSR1);
    return set;
}

int run(const SiteOptions& options)
{
    const sigset_t signals = handledSignals();
    if (const int error = pthread_sigmask(SIG_BLOCK, &signals, nullptr); error != 0)
        throw std::system_error(error, std::generic_category(), "cannot block signals");
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<RequestLog> log = options.logFile.empty() ? std::make_unique<RequestLog>()
                                                              : std::make_unique<RequestLog>(options.logFile);
    SiteServer server(options.root, *log, std::chrono::milliseconds(options.delayMs));

    const int port = server.bind(options.port);
    if (port < 0) {
        std::fprintf(stderr, "zentravo-site: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }

    // Stops the server on SIGTERM or SIGINT; ended and joined when run() leaves.
    class SignalWaiter {
    public:
        SignalWaiter(SiteServer& server, const sigset_t& signals)
            : thread_([this, &server, signals] { wait(server, signals); })
        {
        }
        ~SignalWaiter()
        {
            finished_ = true;
            pthread_kill(thread_.native_handle(), SIGUSR1);
            thread_.join();
        }
        SignalWaiter(const SignalWaiter&) = delete;
        SignalWaiter& operator=(const SignalWaiter&) = delete;

    private:
        void wait(SiteServer& server, const sigset_t& signals)
        {
            int received = 0;
            while (sigwait(&signals, &received) == 0 && received == SIGUSR1) {
                if (finished_)
                    return;
            }
            // A signal that came just before serve() started is only seen by
            // serve() on entry: repeat stop() until serving has ended.
            while (!finished_) {
                server.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }

        std::atomic<bool> finished_ = false;
        std::thread thread_;
    };
    const SignalWaiter signalWaiter(server, signals);

    if (!options.portFile.empty())
        writePortFile(options.portFile, port);
    std::fprintf(stderr, "zentravo-site: serving %s on http://127.0.0.1:%d/\n", options.root.c_str(), port);
    return server.serve() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        std::string error;
        const std::optional<SiteOptions> options =
            parseSiteOptions(std::vector<std::string>(argv + 1, argv + argc), error);
        if (!options) {
            std::fprintf(stderr, "zentravo-site: %s\n%s\n", error.c_str(), siteUsage().c_str());
            return 2;
        }
        return run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zentravo-site: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "zentravo-site: unexpected error\n");
    }
    return 1;
}
