#pragma once

#include <QString>
#include <optional>

namespace windows {

// The four site pages of the main window's site tabs, in page order.
struct PageAddresses {
    QString home;
    QString join;
    QString login;
    QString contact;
};

// The join page carries the distributor's e-mail text as its referral,
// without surrounding white space and line breaks, percent-encoded as a
// query value, so that no character of the stored text can change or break
// the address.
PageAddresses composePageAddresses(const QString &siteBaseAddress, const QString &emailText);

// The how-to dialog's page.
QString howToPageAddress(const QString &siteBaseAddress);

// The site tabs' hint for a page index; nothing for an index out of range.
std::optional<QString> hintForPage(int pageIndex);

} // namespace windows
