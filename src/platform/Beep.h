#pragma once

namespace platform {

// Sounds the desktop's default beep and returns at once.
void Beep();
// How many beeps the program made (tests read it).
int beepCount();

} // namespace platform
