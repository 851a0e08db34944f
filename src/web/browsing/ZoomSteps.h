#pragma once

namespace web {

// The zoom factors a view steps through with Ctrl+plus, Ctrl+minus and
// Ctrl+wheel, as desktop browsers offer them: from 25 % to 500 %.
// nextZoomFactor() gives the step above (DIRECTION > 0) or below
// (DIRECTION < 0) CURRENT; at either end it stays there. A factor between
// steps moves to the nearest step in that direction.
double nextZoomFactor(double current, int direction);

constexpr double defaultZoomFactor = 1.0;

} // namespace web
