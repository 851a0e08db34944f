#pragma once

namespace desktop {

// Whether the desktop prefers dark colours, by the XDG desktop portal's
// Settings (org.freedesktop.appearance color-scheme: 1 is dark). No portal,
// no session bus, no answer within a moment, or any other value is light.
// Asked once, at start, before the application object exists, on a
// connection of its own that it closes: the web engine's switches depend
// on it.
bool desktopPrefersDark();

} // namespace desktop
