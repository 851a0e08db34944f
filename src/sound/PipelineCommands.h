#pragma once

#include <gst/gst.h>

#include <functional>
#include <memory>

namespace sound {

// Runs the calls on a GStreamer pipeline that may block (state changes, an
// event sent to a live source) on a thread of the pipeline's own, in the
// order they were given, so that the window's thread never waits on a
// device. The thread holds its own reference to the pipeline; finish()
// takes the pipeline to NULL there and lets the thread end by itself, even
// when an element never returns.
class PipelineCommands {
public:
    // Takes a reference of its own to `pipeline`.
    explicit PipelineCommands(GstElement *pipeline);
    // The same as finish().
    ~PipelineCommands();
    PipelineCommands(const PipelineCommands &) = delete;
    PipelineCommands &operator=(const PipelineCommands &) = delete;

    // Queues `command`, to be called with the pipeline on the thread.
    void run(std::function<void(GstElement *)> command);
    // Queues the pipeline's end (state NULL, its reference released); no
    // command is taken after it.
    void finish();

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};

} // namespace sound
