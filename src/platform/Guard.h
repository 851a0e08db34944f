#pragma once

#include <functional>

namespace platform {

// Runs an event handler so that no exception reaches Qt: a failure goes to
// the application's default handler (the error box) and the event loop goes on.
void guarded(const std::function<void()> &handler);

} // namespace platform
