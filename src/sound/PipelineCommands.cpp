#include "PipelineCommands.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sound {

struct PipelineCommands::Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void(GstElement *)>> commands;
    bool finished = false;
};

PipelineCommands::PipelineCommands(GstElement *pipeline) : queue_(std::make_shared<Queue>())
{
    gst_object_ref(pipeline);
    // The thread owns the queue's other share and the pipeline's reference:
    // it ends when finish() was queued and everything before it ran.
    std::thread([queue = queue_, pipeline] {
        for (;;) {
            std::function<void(GstElement *)> command;
            bool last = false;
            {
                std::unique_lock lock(queue->mutex);
                queue->ready.wait(lock, [&] { return !queue->commands.empty() || queue->finished; });
                if (!queue->commands.empty()) {
                    command = std::move(queue->commands.front());
                    queue->commands.pop_front();
                } else {
                    last = true;
                }
            }
            if (last)
                break;
            command(pipeline);
        }
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }).detach();
}

PipelineCommands::~PipelineCommands() { finish(); }

void PipelineCommands::run(std::function<void(GstElement *)> command)
{
    {
        const std::lock_guard lock(queue_->mutex);
        if (queue_->finished)
            return;
        queue_->commands.push_back(std::move(command));
    }
    queue_->ready.notify_one();
}

void PipelineCommands::finish()
{
    {
        const std::lock_guard lock(queue_->mutex);
        queue_->finished = true;
    }
    queue_->ready.notify_one();
}

} // namespace sound
