#pragma once

#include "Guard.h"

#include <QObject>

namespace platform {

// Binds a control's event to a window's handler, which receives the control
// as the event's sender; a failure in the handler goes to the default
// handler and the event loop goes on.
template <class Sender, class Signal, class Window>
void onEvent(Sender *sender, Signal signal, Window *window, void (Window::*handler)(QObject *))
{
    QObject::connect(sender, signal, window, [sender, window, handler] {
        guarded([&] { (window->*handler)(sender); });
    });
}

} // namespace platform
