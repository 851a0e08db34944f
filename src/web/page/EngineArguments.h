#pragma once

#include <vector>

namespace web {

// The command line Qt and its web engine start with: ARGC arguments of
// ARGV, then the engine's switches the site's views need, after
// "--webEngineArgs": all of a profile's views served by one renderer
// process per site (the program's own pages and the site's pages in one
// process), and no file-system API (its pickers would let a page open,
// empty or write the user's files) in any frame or worker. A null pointer
// ends it, as QApplication takes it; the switches' text lives as long as
// the program. Where QTWEBENGINE_CHROMIUM_FLAGS is set (Qt then reads the
// engine's switches from it alone), the switches are added to it instead.
// DARK (the desktop prefers dark colours) adds the switch that makes the
// pages' prefers-color-scheme dark, for the whole run.
std::vector<char *> engineArguments(int argc, char **argv, bool dark = false);

// Whether the engine was started with dark colours (engineArguments()):
// the views' background before a page draws is then dark too.
bool engineColorsAreDark();

} // namespace web
