#include "SiteOptions.h"

#include <charconv>
#include <system_error>

namespace {

std::optional<int> parseInt(const std::string& text, int low, int high)
{
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc{} || end != last || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::string siteUsage()
{
    return "usage: zentravo-site --root DIR --port N [--log FILE] [--delay-ms MS] [--port-file FILE]";
}

std::optional<SiteOptions> parseSiteOptions(const std::vector<std::string>& args, std::string& error)
{
    SiteOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unexpected argument " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--root") {
            options.root = value;
        } else if (name == "--port") {
            const auto port = parseInt(value, 0, 65535);
            if (!port) {
                error = "--port wants a number from 0 to 65535, not '" + value + "'";
                return std::nullopt;
            }
            options.port = *port;
        } else if (name == "--log") {
            options.logFile = value;
        } else if (name == "--delay-ms") {
            const auto delay = parseInt(value, 0, 3'600'000);
            if (!delay) {
                error = "--delay-ms wants a number of milliseconds, not '" + value + "'";
                return std::nullopt;
            }
            options.delayMs = *delay;
        } else if (name == "--port-file") {
            options.portFile = value;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (options.root.empty()) {
        error = "--root is required";
        return std::nullopt;
    }
    if (options.port < 0) {
        error = "--port is required";
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.root, ec)) {
        error = "--root " + options.root.string() + " is not a folder";
        return std::nullopt;
    }
    return options;
}
