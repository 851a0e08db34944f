#include "SoundSystemStart.h"

#include <gst/gst.h>

namespace sound {

// At the normal priority, which the helper process of a first run's plugin
// scan inherits: on a busy machine (a build beside the program) a scan at a
// lower priority would get almost no processor, and the first Play would
// wait for it. gst_init() holds a lock of its own: a second caller waits
// for the first one's start.
void SoundSystemStart::startHere() { gst_init(nullptr, nullptr); }

void SoundSystemStart::start()
{
    if (!starting_.joinable())
        starting_ = std::jthread(&SoundSystemStart::startHere);
}

} // namespace sound
