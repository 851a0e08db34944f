#pragma once

#include <thread>

namespace sound {

// GStreamer's start on a thread of its own, at the normal priority: it
// reads its registry of plugins or, on a user's first run, scans every
// plugin in a helper process, and loads no plugin. GStreamer starts once
// per process; a player made later finds it started, or waits for it.
// Destroying the object waits for the start to end.
class SoundSystemStart {
public:
    SoundSystemStart() = default;
    SoundSystemStart(const SoundSystemStart &) = delete;
    SoundSystemStart &operator=(const SoundSystemStart &) = delete;

    // Begins the start; later calls do nothing.
    void start();
    // GStreamer's start on the calling thread, at once: done, or waited
    // for where another thread is doing it.
    static void startHere();

private:
    std::jthread starting_;
};

} // namespace sound
