#include "OpenableFile.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace web {
namespace {

// Types the desktop runs, loads or installs instead of showing; their
// subtypes (shell, Perl and Python scripts are executables to the MIME
// database) count as well.
constexpr const char *runnableTypes[] = {
    "application/x-executable",     "application/x-pie-executable", "application/x-sharedlib",
    "application/x-object",         "application/x-shellscript",    "application/x-desktop",
    "application/x-msdownload",     "application/x-ms-dos-executable", "application/x-msi",
    "application/x-java-archive",   "application/x-java-jnlp-file", "application/x-ms-shortcut",
    "application/x-appimage",       "application/vnd.appimage",     "application/x-flatpak",
    "application/vnd.flatpak.ref",  "application/x-perl",           "text/x-python",
    "text/x-python3",               "application/x-ruby",           "application/x-php",
    "application/javascript",       "text/javascript",              "application/x-csh",
    "text/x-tcl",                   "text/x-lua",                   "application/x-m4",
};

} // namespace

bool isRunnableType(const QMimeType &type)
{
    if (!type.isValid())
        return false;
    for (const char *runnable : runnableTypes)
        if (type.inherits(QLatin1String(runnable)))
            return true;
    return false;
}

bool mayOfferOpen(const QString &path, const QString &serverType)
{
    const QMimeDatabase database;
    const QString served = serverType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // A name the database does not know is taken at its word.
    for (const char *runnable : runnableTypes)
        if (served == QLatin1String(runnable))
            return false;
    return !isRunnableType(database.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) &&
           !isRunnableType(database.mimeTypeForFile(path, QMimeDatabase::MatchContent)) &&
           !isRunnableType(database.mimeTypeForName(served));
}

} // namespace web
