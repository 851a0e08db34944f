#pragma once

#include <QString>

class QPlainTextEdit;

namespace windows {

// Makes a text box read-only (text can still be selected) and shows a text
// held with CR LF line ends, each break as a new line.
void showReadOnlyText(QPlainTextEdit *view, const QString &text);

} // namespace windows
