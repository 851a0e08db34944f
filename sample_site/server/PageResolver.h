#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A file of the site and how it is sent.
struct Page {
    std::filesystem::path file;
    std::string contentType;
    bool isHtml = false;  // HTML pages get their placeholders filled
    bool isDownload = false;  // files of the downloads folder: sent to be saved
    bool isRedirect = false;  // a .redirect file: its one line is where the client is sent
};

// Finds the file that answers a request path inside the pages folder:
// "/" is index.html, "/dir/name.php" is dir/name.html, any other path names
// a file of a known type directly; a ".redirect" file holds the address
// that the request is redirected to. Paths that leave the folder, hidden
// names, folders and unknown types find nothing.
class PageResolver {
public:
    explicit PageResolver(std::filesystem::path root);  // throws std::filesystem::filesystem_error

    std::optional<Page> resolve(std::string_view requestPath) const;

private:
    std::filesystem::path root_;  // canonical
};
