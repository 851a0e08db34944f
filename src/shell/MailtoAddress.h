#pragma once

#include <QString>

namespace shell {

// The "mailto:" address for an e-mail address as stored in the distributor's
// content: the text without surrounding white space and line breaks, with
// "?", "&", "#", "%", spaces and control characters percent-encoded (UTF-8),
// so that nothing in the stored text can add a header, a body or a second
// recipient to the message the mail program opens.
QString mailtoAddress(const QString &text);

} // namespace shell
