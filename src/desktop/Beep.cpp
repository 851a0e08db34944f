/*
 * Sounds the application beep and counts each call.
 */
#include "Beep.h"

#include <QApplication>

namespace desktop {
namespace {
int beeps = 0;
}

void beep()
{
    ++beeps;
    QApplication::beep();
}

int beepCount() { return beeps; }

} // namespace desktop
