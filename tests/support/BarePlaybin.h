#pragma once

#include <QString>

namespace testsupport {

// The text of the error a bare playbin of this machine's GStreamer reports
// for the file at PATH (sound and picture to fake sinks), or an empty string
// when it plays the file. Tests compare what the program shows with it, so
// they hold on any GStreamer release, whatever its wording.
QString barePlaybinError(const QString &path);

} // namespace testsupport
