#include "SiteTabPages.h"

namespace dialogs {

const std::array<SiteTabPage, 4> &siteTabPages()
{
    static constexpr std::array<SiteTabPage, 4> pages{{
        {"homeView", "HOME", "Home", QT_TRANSLATE_NOOP("windows::MainWindow", "Home page"), "", false},
        {"joinView", "JOIN", "Join", QT_TRANSLATE_NOOP("windows::MainWindow", "Join page"),
         "/member/member.php?ref=", true},
        {"loginView", "MEMBER LOGIN", "Member Login", QT_TRANSLATE_NOOP("windows::MainWindow", "Member login page"),
         "/login/login.php", false},
        {"contactView", "CONTACT US", "Contact Us", QT_TRANSLATE_NOOP("windows::MainWindow", "Contact us page"),
         "/contactus/contactus.php", false},
    }};
    return pages;
}

std::optional<QString> hintForPage(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= int(siteTabPages().size()))
        return std::nullopt;
    return QString::fromLatin1(siteTabPages()[pageIndex].hint);
}

} // namespace dialogs
