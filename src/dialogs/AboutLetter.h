#pragma once

#include <QString>

namespace dialogs {

// The letter shown in the About dialog, sixteen lines: a greeting, a blank
// line, ten lines of body, a blank line, a closing wish, a blank line and
// the author's name.
QString aboutLetterText();

} // namespace dialogs
