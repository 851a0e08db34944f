/*
 * Sounds the desktop beep and counts the calls in one program-wide counter.
 */
#include "Beep.h"

#include <QApplication>

namespace platform {
namespace {
int beeps = 0;
}

void Beep()
{
    ++beeps;
    QApplication::beep();
}

int beepCount() { return beeps; }

} // namespace platform
