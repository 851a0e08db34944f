#include "PageResolver.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace {

struct FileType {
    std::string_view extension;
    std::string_view contentType;
};

constexpr std::array kFileTypes{
    FileType{".html", "text/html; charset=utf-8"},
    FileType{".css", "text/css; charset=utf-8"},
    FileType{".svg", "image/svg+xml"},
    FileType{".png", "image/png"},
    FileType{".jpg", "image/jpeg"},
    FileType{".txt", "text/plain; charset=utf-8"},
    FileType{".redirect", "text/plain; charset=utf-8"},
};

// Compares whole path components, so /srv/pages2 is not within /srv/pages. The root itself does
// not count as within. Both paths must be canonical, as ".." and links are not resolved here.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& root)
{
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

} // namespace

PageResolver::PageResolver(std::filesystem::path root)
    : root_(std::filesystem::canonical(std::move(root)))
{
}

std::optional<Page> PageResolver::resolve(std::string_view requestPath) const
{
    if (!requestPath.starts_with('/') || requestPath.find('\0') != std::string_view::npos)
        return std::nullopt;

    std::string relative(requestPath.substr(1));
    if (relative.empty() || relative.ends_with('/'))
        relative += "index.html";
    if (relative.ends_with(".php"))
        relative.replace(relative.size() - 4, 4, ".html");

    // No "..", no hidden names, no empty segments.
    const std::filesystem::path wanted(relative);
    for (const auto& part : wanted) {
        const std::string name = part.string();
        if (name.empty() || name.starts_with('.'))
            return std::nullopt;
    }

    const std::string extension = wanted.extension().string();
    const FileType* type = nullptr;
    for (const auto& candidate : kFileTypes)
        if (candidate.extension == extension)
            type = &candidate;
    if (type == nullptr)
        return std::nullopt;

    // Symbolic links inside the folder may point anywhere within it, no further.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(root_ / wanted, ec);
    if (ec || !isWithin(file, root_) || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;

    const bool isDownload = *wanted.begin() == "downloads";
    const bool isRedirect = type->extension == ".redirect";
    return Page{file, std::string(type->contentType), type->extension == ".html" && !isDownload,
                isDownload && !isRedirect, isRedirect};
}
