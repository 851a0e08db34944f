#pragma once

#include <QString>

class QUrl;

namespace desktop {

// The "mailto:" address for an e-mail address as stored in the distributor's
// content: the text without surrounding white space and line breaks, with
// "?", "&", "#", "%", spaces and control characters percent-encoded (UTF-8),
// so that nothing in the stored text can add a header, a body or a second
// recipient to the message the mail program opens.
QString mailtoAddress(const QString &text);

// The "mailto:" link a page asked for, as the program hands it on: its
// address and at most its first "subject", "cc" and "body" (header names in
// any case), in that order, each encoded as mailtoAddress() encodes, so that
// no other header ("attach", "bcc", "to", ...) reaches the mail program.
// Subject and cc are one line: line breaks in them become spaces.
QString mailtoLink(const QUrl &url);

} // namespace desktop
