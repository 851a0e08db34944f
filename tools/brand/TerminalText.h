#pragma once

#include <QString>
#include <string>

namespace brand {

// Text fit for a terminal: control characters (C0, DEL and C1), which could
// move the cursor, clear the screen or retitle the window, are shown escaped
// as \xNN; a backslash is doubled so that the escapes stay unambiguous. A
// file name's byte that is not UTF-8 (see core::decodeFileName) is shown as
// \xNN too, any other lone surrogate as \uNNNN. Every file name in a
// message goes through it.
QString terminalText(const QString &text);

// Bytes from a file, such as a name in a resource bundle, fit for a
// terminal: every byte outside printable ASCII is shown as \xNN, a
// backslash as \\.
QString terminalText(const std::string &bytes);

} // namespace brand
