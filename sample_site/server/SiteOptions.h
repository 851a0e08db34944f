#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the command line of zentravo-site asks for.
struct SiteOptions {
    std::filesystem::path root;      // folder holding the pages
    int port = -1;                   // 0 = any free port
    std::filesystem::path logFile;   // empty = no request log
    int delayMs = 0;                 // every answer waits this long
    std::filesystem::path portFile;  // empty = do not write the port
};

// Reads the arguments after the program name. On a mistake returns nothing
// and puts a one-line reason into `error`.
std::optional<SiteOptions> parseSiteOptions(const std::vector<std::string>& args, std::string& error);

// The usage line printed with a command-line mistake.
std::string siteUsage();
