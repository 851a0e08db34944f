#pragma once

#include <QString>

namespace web {

// A page's text for a script box, cut so that the box fits the screen: at
// most MAX_LINES lines of at most CHARS_PER_LINE characters each. A longer
// line is broken into lines of that length (a line with no blank cannot
// overflow the box); what does not fit is dropped and "…" marks the cut.
QString cutBoxText(const QString &text, int maxLines, int charsPerLine);

} // namespace web
