#pragma once

#include "core/DistributorContent.h"

namespace core {
class Resources;
}

namespace app {

// Without a connection to the Internet: a beep and "You must connect to the
// internet before your proceed !", and the start goes on.
void warnWithoutConnection();

// The distributor's content out of the executable, in the current directory:
// the photograph, the letter, the e-mail text and the sound file, in that
// order. A failing step shows its error box and costs only its own part; the
// photograph stays the "no photo" picture when its header cannot be read.
// The resources (and their mapping) go when the content is read.
core::DistributorContent loadDistributorContent(core::Resources resources);

} // namespace app
