#include "PageAddresses.h"

#include <QUrl>

namespace windows {

namespace {

QString referralFrom(const QString &emailText)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(emailText.trimmed(), "@"));
}

} // namespace

PageAddresses composePageAddresses(const QString &siteBaseAddress, const QString &emailText)
{
    return {
        siteBaseAddress,
        siteBaseAddress + QStringLiteral("/member/member.php?ref=") + referralFrom(emailText),
        siteBaseAddress + QStringLiteral("/login/login.php"),
        siteBaseAddress + QStringLiteral("/contactus/contactus.php"),
    };
}

QString howToPageAddress(const QString &siteBaseAddress)
{
    return siteBaseAddress + QStringLiteral("/howto/howto.php");
}

std::optional<QString> hintForPage(int pageIndex)
{
    switch (pageIndex) {
    case 0: return QStringLiteral("Home");
    case 1: return QStringLiteral("Join");
    case 2: return QStringLiteral("Member Login");
    case 3: return QStringLiteral("Contact Us");
    default: return std::nullopt;
    }
}

} // namespace windows
