// zentravo-brand: makes a copy of a built zentravo executable for another
// distributor by replacing the four content resources of its bundle.
#include "BrandOptions.h"
#include "Branding.h"
#include "ToolReport.h"
#include "core/FileNameEncoding.h"

#include <QStringList>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The copy window, zentravo-copy, lies beside this executable; it is run in
// this process's place, so that a desktop entry or a terminal that started
// zentravo-brand gets the window's exit status. Returns only on failure.
int startCopyWindow()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "%scannot find where it lies: %s\n", brand::kMessagePrefix, std::strerror(errno));
        return 1;
    }
    std::string window(self, std::size_t(length));
    window.replace(window.rfind('/') + 1, std::string::npos, "zentravo-copy");
    char *const argv[] = {window.data(), nullptr};
    ::execv(window.c_str(), argv);
    std::fprintf(stderr,
                 "%scannot start the copy window %s: %s; give the options to make a copy from the "
                 "command line (zentravo-brand --help)\n",
                 brand::kMessagePrefix, window.c_str(), std::strerror(errno));
    return 1;
}

} // namespace

// No QCoreApplication: the tool needs no event loop, plug-ins or settings,
// and starts faster without them.
int main(int argc, char **argv)
{
    // With no arguments the distributor gets the window that makes a copy.
    if (argc == 1)
        return startCopyWindow();
    try {
        // File names are the bytes the system gave: decoded without loss, so
        // that every name reaches the system calls as it was given.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << core::decodeFileName(argv[i]);
        const brand::BrandOptions options = brand::BrandOptions::parse(arguments);
        const int status = brand::runBranding(options);
        // What --help and --list print must have reached its reader: a full
        // disk or a closed pipe is a failure.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "%scannot write the output: %s\n", brand::kMessagePrefix, std::strerror(errno));
            return status == 0 ? 1 : status;
        }
        return status;
    } catch (const brand::BrandFailure &e) {
        std::fprintf(stderr, "%s%s\n", brand::kMessagePrefix, e.what());
        return e.exitCode();
    }
}
