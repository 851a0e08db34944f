#pragma once

#include <QString>
#include <QStringList>

namespace windows {

// The letter shown in the About dialog, line by line: a greeting, a blank
// line, ten lines of body, a blank line, a closing wish, a blank line and
// the author's name.
QStringList aboutLetterLines();

// The letter as the dialog's text box holds it, lines ended by CR LF.
QString aboutLetterText();

} // namespace windows
