#include "PageAddresses.h"

#include "SiteTabPages.h"

#include <QUrl>

namespace dialogs {

namespace {

QString referralFrom(const QString &emailText)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(emailText.trimmed(), "@"));
}

} // namespace

QString pageAddress(const QString &siteBaseAddress, const QString &emailText, const SiteTabPage &page)
{
    return siteBaseAddress + QLatin1String(page.path) + (page.carriesReferral ? referralFrom(emailText) : QString());
}

PageAddresses composePageAddresses(const QString &siteBaseAddress, const QString &emailText)
{
    const auto address = [&](const SiteTabPage &page) { return pageAddress(siteBaseAddress, emailText, page); };
    const auto &pages = siteTabPages();
    return {address(pages[0]), address(pages[1]), address(pages[2]), address(pages[3])};
}

QString howToPageAddress(const QString &siteBaseAddress)
{
    return siteBaseAddress + QStringLiteral("/howto/howto.php");
}

} // namespace dialogs
