#pragma once

#include <QString>
#include <QObject>
#include <functional>

namespace widgets {

// The error box: error icon, one OK button, titled with the application
// title; the message with a "." added when its last character sorts after ".".
void showErrorBox(const QString &message);
QString withFinalStop(const QString &message);

// Runs an action so that no exception reaches Qt's event loop: a failure is
// shown in the error box and the program goes on. The one place where the
// program's failures turn into the box.
void reportingErrors(const std::function<void()> &action);

// Connects a signal to a slot that runs through reportingErrors.
template <class Sender, class Signal, class Receiver, class Slot>
void connectReportingErrors(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    QObject::connect(sender, signal, receiver, [receiver, slot] { reportingErrors([&] { (receiver->*slot)(); }); });
}

} // namespace widgets
