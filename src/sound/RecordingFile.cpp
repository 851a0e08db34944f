/*
 * Opens a recording once and keeps its descriptor, through which both the playback address and the
 * later identity check work.
 */
#include "RecordingFile.h"

#include "PlayerError.h"
#include "core/Files.h"

#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace sound {

RecordingFile::RecordingFile(const QString &path) : file_(path)
{
    switch (file_.failure()) {
    case core::RegularFile::Failure::CannotOpen:
        // ENOTDIR means a parent in the path is not a folder, so it counts as missing too.
        throw PlayerError(file_.openError() == ENOENT || file_.openError() == ENOTDIR
                              ? QStringLiteral("Resource not found.")
                              : QStringLiteral("Could not open resource for reading."));
    case core::RegularFile::Failure::NotRegular:
        throw PlayerError(QStringLiteral("The recording is not a regular file."));
    case core::RegularFile::Failure::None:
        break;
    }
}

QByteArray RecordingFile::uri() const
{
    // The address is valid only while this object keeps the descriptor open.
    return QUrl::fromLocalFile(core::descriptorPath(file_.descriptor())).toEncoded();
}

bool RecordingFile::isStillAt(const QString &path) const
{
    struct stat held {};
    const struct stat &opened = file_.status();
    // Rewriting a file in place keeps its identity, so size and modification time, to the
    // nanosecond, must also match those taken at opening.
    return core::namesOpenFile(path, file_.descriptor(), core::Links::Follow) && ::fstat(file_.descriptor(), &held) == 0 &&
           held.st_size == opened.st_size && held.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
           held.st_mtim.tv_nsec == opened.st_mtim.tv_nsec;
}

} // namespace sound
