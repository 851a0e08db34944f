#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <vector>

namespace web {

// The engine's switches a user may give in QTWEBENGINE_CHROMIUM_FLAGS:
// only those known to be harmless pass (engineSwitchesAllowed()); every
// other switch could open the member's pages and cookies to other programs
// (a debugging port), turn the engine's own guards off (web security, the
// sandbox) or start other programs (a renderer's command prefix).
struct EngineSwitches {
    QByteArrayList allowed;
    QByteArrayList refused;
};
EngineSwitches sortEngineSwitches(const QByteArray &flags);

// The switches that pass, by name: "--disable-gpu",
// "--disable-gpu-compositing", "--disable-gpu-rasterization",
// "--disable-smooth-scrolling", "--force-dark-mode",
// "--use-fake-device-for-media-stream" (a
// fake camera and microphone; every page's request for one is refused all
// the same) without a value, "--force-device-scale-factor=" with a number
// from 0.25 to 5.
bool engineSwitchAllowed(const QByteArray &engineSwitch);

// The command line Qt and its web engine start with: ARGC arguments of
// ARGV, then, after "--webEngineArgs", the switches of
// QTWEBENGINE_CHROMIUM_FLAGS that pass and the engine's switches the site's
// views need: all of a profile's views served by one renderer process per
// site (the program's own pages and the site's pages in one process), and
// no file-system API (its pickers would let a page open, empty or write the
// user's files) in any frame or worker. DARK (the desktop prefers dark
// colours) adds the switch that makes the pages' prefers-color-scheme dark,
// for the whole run. The engine takes its switches from the program alone:
// QTWEBENGINE_CHROMIUM_FLAGS and Qt's QTWEBENGINE_REMOTE_DEBUGGING (a
// debugging port) are taken out of the environment, and what they held
// that does not pass is named once on standard error. A null pointer ends
// it, as QApplication takes it; the switches' text lives as long as the
// program. PASSED, when given, is set to the switches of
// QTWEBENGINE_CHROMIUM_FLAGS that passed, for the program started again.
std::vector<char *> engineArguments(int argc, char **argv, bool dark = false, QByteArrayList *passed = nullptr);

// Whether the engine was started with dark colours (engineArguments()):
// the views' background before a page draws is then dark too.
bool engineColorsAreDark();

} // namespace web
