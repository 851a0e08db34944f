#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace copywindow {

// The distributor's e-mail address as typed on its one line, and as a copy
// carries it.

// The address's file: the address without surrounding spaces, then CR LF.
QByteArray emailFile(const QString &typed);

// What the branding tool would say is wrong with the address (the mail link
// and the join page's referral need a plain address); nothing when it
// takes it.
std::optional<QString> emailProblem(const QString &typed);

// What is wrong with the address in the window's words: the reason alone,
// without the address or the tool's wording around it.
QString emailProblemInWords(const QString &typed);

// The join page's address that members of a copy get, composed by the
// program's own code from the copy's e-mail text.
QString joinPageAddress(const QString &siteBaseAddress, const QString &typed);

} // namespace copywindow
