#pragma once

#include <QString>

namespace dialogs {

struct SiteTabPage;

// The addresses of the main window's four site pages, in tab order
// (SiteTabPages.h).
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
// The address of one tab's page, as composePageAddresses() makes it.
QString pageAddress(const QString &siteBaseAddress, const QString &emailText, const SiteTabPage &page);

// The how-to dialog's page.
QString howToPageAddress(const QString &siteBaseAddress);

} // namespace dialogs
