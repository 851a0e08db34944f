#pragma once

#include "ReplacedFile.h"

#include <QString>

namespace core {
class Resources;
}

// The unpacked recording, "mp3temp.mp3" in the start directory.
namespace core {

QString soundFilePath(const QString &startDirectory);

// Writes the recording resource's bytes, straight from the mapped executable,
// into a new file that replaces a regular file of that name, and returns it
// held open for the run. Raises "Resource %s not found", 'Cannot create file
// "%s". %s' (also for a symbolic link, folder, FIFO, device, socket or
// read-only file at the name) and "Stream write error".
core::ReplacedFile writeSoundFile(core::Resources &resources, const QString &startDirectory);

// What the player opens: the file this run wrote, even when another program
// has replaced or removed its name since; without one, the name.
QString soundFileToPlay(const core::ReplacedFile *written, const QString &startDirectory);

// Deletes the name if it still holds the file this run wrote; a file another
// program put there, or none at all, stays as it is. Nothing is reported.
void removeSoundFile(const core::ReplacedFile *written);

} // namespace core
