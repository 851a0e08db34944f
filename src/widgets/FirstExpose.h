#pragma once

#include <functional>

class QObject;
class QWindow;

namespace widgets {

// Runs ACTION once, when WINDOW is first exposed: the window system has
// mapped it, placed it and given it its size, and it can be drawn. Runs at
// once when WINDOW is exposed already; never when CONTEXT goes first.
void onFirstExpose(QWindow *window, QObject *context, std::function<void()> action);

} // namespace widgets
