#pragma once

#include "ReplacedFile.h"

#include <QString>
#include <optional>

namespace core {

class Resources;

// The unpacked recording for the run, "mp3temp.mp3" in the start directory:
// written at start from the recording resource, held open while the program
// runs, played through the held file and removed when the main window closes.
class SoundFile {
public:
    explicit SoundFile(const QString &startDirectory = {});

    // The start directory followed by "/mp3temp.mp3".
    QString path() const { return path_; }

    // Writes the recording resource's bytes, straight from the mapped
    // executable, into a new file that replaces a regular file of that name,
    // and holds it open. Raises "Resource %s not found", 'Cannot create file
    // "%s". %s' (also for a symbolic link, folder, FIFO, device, socket or
    // read-only file at the name) and "Stream write error"; then nothing is
    // held and the name keeps what it had.
    void write(const Resources &resources);
    bool isWritten() const { return written_.has_value(); }

    // What the player opens: the file this run wrote, even when another
    // program has replaced or removed its name since; without one, the name.
    QString playPath() const;

    // Deletes the name if it still holds the file this run wrote; a file
    // another program put there, or none at all, stays as it is. Nothing is
    // reported.
    void remove() const;

private:
    QString path_;
    std::optional<ReplacedFile> written_;
};

} // namespace core
