#pragma once

namespace desktop {

// Sounds the desktop's default beep and returns at once.
void beep();
// How many beeps the program made (tests read it).
int beepCount();

} // namespace desktop
