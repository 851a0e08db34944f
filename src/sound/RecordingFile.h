#pragma once

#include "core/RegularFile.h"

#include <QByteArray>
#include <QString>

namespace sound {

// The recording, opened by the player and read by GStreamer through the
// process's entry for the descriptor (/proc/self/fd/N): the file the player
// checked is the one that plays, whatever happens to its name. Only a
// regular file is accepted, and it is opened without blocking, so a FIFO of
// that name cannot hold the UI thread waiting for a writer.
class RecordingFile {
public:
    // Raises PlayerError with the sound layer's text when the path names
    // nothing, cannot be read, or is not a regular file.
    explicit RecordingFile(const QString &path);

    // The address GStreamer reads the open file through.
    QByteArray uri() const;
    // Whether path names this very file, unchanged since it was opened: an
    // open of path now would read what this one reads.
    bool isStillAt(const QString &path) const;

private:
    core::RegularFile file_;
};

} // namespace sound
