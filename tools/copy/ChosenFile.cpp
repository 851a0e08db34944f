#include "ChosenFile.h"

#include "Refusal.h"
#include "brand/InputFile.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <cerrno>
#include <sys/stat.h>

namespace copywindow {

core::MappedFile chosenFile(const QString &path)
{
    // Looked at before it is opened: opening a device may act on it.
    struct stat info {};
    if (::stat(core::encodeFileName(path).constData(), &info) != 0)
        throw Refusal(QStringLiteral("Cannot read %1: %2.").arg(path, core::systemErrorText(errno)));
    if (!S_ISREG(info.st_mode))
        throw Refusal(QStringLiteral("%1 is %2, not a file that can be used.").arg(path, brand::fileKind(info.st_mode)));
    try {
        return core::MappedFile(path);
    } catch (const core::FileReadError &e) {
        throw Refusal(e.message() + QLatin1Char('.'));
    }
}

} // namespace copywindow
