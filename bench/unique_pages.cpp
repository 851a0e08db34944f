// A helper of bench/startup: the memory a process tree holds, each physical
// page counted once however many of the tree's processes map it.
//
//   unique_pages PID
//
// It reads every mapping of PID and of each of its descendants
// (/proc/N/maps), looks up which page frame backs each resident page
// (/proc/N/pagemap, whose frame numbers only root can read) and prints the
// number of distinct frames as KiB. Unlike PSS, the figure does not fall
// when another program elsewhere on the machine maps the same library. It
// ends with 1 when PID cannot be read or the frames are hidden, 2 on wrong
// arguments.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

// The parent of process PID, or 0 when it cannot be read.
long parentOf(long pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *file = std::fopen(path.c_str(), "re");
    if (!file)
        return 0;
    char line[4096];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return 0;
    // "PID (COMMAND) STATE PPID ...", COMMAND may hold spaces and parentheses.
    const std::string text = line;
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    char state = 0;
    long parent = 0;
    return std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) == 2 ? parent : 0;
}

// PID and every process whose ancestry leads to it.
std::vector<long> treeOf(long root)
{
    std::vector<std::pair<long, long>> processes;  // (pid, parent)
    if (DIR *proc = opendir("/proc")) {
        while (const dirent *entry = readdir(proc)) {
            char *end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid > 0 && *end == '\0')
                processes.emplace_back(pid, parentOf(pid));
        }
        closedir(proc);
    }
    std::vector<long> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto &[pid, parent] : processes)
            if (parent == tree[i])
                tree.push_back(pid);
    return tree;
}

// Adds the frames of PID's resident pages to FRAMES; false when its
// mappings cannot be read.
bool addFrames(long pid, std::unordered_set<std::uint64_t> &frames, bool &framesHidden)
{
    const std::string base = "/proc/" + std::to_string(pid);
    FILE *maps = std::fopen((base + "/maps").c_str(), "re");
    if (!maps)
        return false;
    const int pagemap = ::open((base + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) {
        std::fclose(maps);
        return false;
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    char line[8192];
    std::vector<std::uint64_t> entries;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx", &start, &end) != 2 || end <= start)
            continue;
        const std::size_t pages = (end - start) / pageSize;
        entries.resize(pages);
        const off_t offset = static_cast<off_t>(start / pageSize * sizeof(std::uint64_t));
        const ssize_t read = ::pread(pagemap, entries.data(), pages * sizeof(std::uint64_t), offset);
        if (read <= 0)
            continue;  // [vsyscall] and the like
        for (std::size_t i = 0; i < static_cast<std::size_t>(read) / sizeof(std::uint64_t); ++i) {
            const std::uint64_t entry = entries[i];
            if (!(entry >> 63 & 1))
                continue;  // not resident
            const std::uint64_t frame = entry & ((std::uint64_t(1) << 55) - 1);
            if (frame == 0)
                framesHidden = true;
            else
                frames.insert(frame);
        }
    }
    ::close(pagemap);
    std::fclose(maps);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    char *end = nullptr;
    const long root = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (root <= 0 || *end != '\0') {
        std::fprintf(stderr, "usage: unique_pages PID\n");
        return 2;
    }
    std::unordered_set<std::uint64_t> frames;
    bool framesHidden = false;
    if (!addFrames(root, frames, framesHidden)) {
        std::fprintf(stderr, "unique_pages: cannot read the mappings of %ld\n", root);
        return 1;
    }
    for (const long pid : treeOf(root))
        if (pid != root)
            addFrames(pid, frames, framesHidden);  // a process that ended meanwhile adds nothing
    if (framesHidden) {
        std::fprintf(stderr, "unique_pages: the page frames are hidden; run as root\n");
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(frames.size() * (sysconf(_SC_PAGESIZE) / 1024)));
    return 0;
}
