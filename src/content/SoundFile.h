#pragma once

#include <QString>

namespace core {
class Resources;
}

// The unpacked recording, "mp3temp.mp3" in the start directory.
namespace content {

QString soundFilePath(const QString &startDirectory);

// Creates the file anew (truncating an old one, never through a symbolic
// link) and writes the recording resource's bytes straight from the mapped
// executable. Raises "Resource %s not found", 'Cannot create file "%s". %s'
// and "Stream write error".
void writeSoundFile(core::Resources &resources, const QString &startDirectory);

// Deletes the file; nothing is reported.
void removeSoundFile(const QString &startDirectory);

} // namespace content
