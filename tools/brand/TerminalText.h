#pragma once

#include <QString>
#include <string>

namespace brand {

// Text fit for a terminal: control characters (C0, DEL and C1), which could
// move the cursor, clear the screen or retitle the window, are shown escaped
// as \xNN; a backslash is doubled so that the escapes stay unambiguous.
QString terminalText(const QString &text);

// Bytes from a file, such as a name in a resource bundle, fit for a
// terminal: every byte outside printable ASCII is shown as \xNN, a
// backslash as \\.
QString terminalText(const std::string &bytes);

} // namespace brand
