#pragma once

#include "core/DistributorContent.h"

#include <chrono>

namespace core {
class Resources;
}

namespace windows {
class MainWindow;
}

namespace app {

// For a start without a connection to the Internet: a beep and "You must
// connect to the internet before your proceed !", and the start goes on.
void warnWithoutConnection();

// The distributor's content out of the executable, in the current directory:
// the photograph, the letter, the e-mail text and the sound file, in that
// order. A failing step shows its error box and costs only its own part; the
// photograph stays the "no photo" picture when its header cannot be read.
// The resources (and their mapping) go when the content is read.
core::DistributorContent loadDistributorContent(core::Resources resources);

// Shows WINDOW maximized once its HOME page has begun to arrive or its load
// has ended, and after LONGEST_WAIT at the latest. Until then the
// user-interface thread, which the web engine shares, sends the start's
// page requests on their way instead of drawing the maximized window first:
// under a software renderer that drawing takes longer than everything else
// before the requests leave.
void showWhenHomePageArrives(windows::MainWindow &window, std::chrono::milliseconds longestWait);

} // namespace app
