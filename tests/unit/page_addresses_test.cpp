// The addresses of the four tabs' pages and the how-to page: the join
// page's referral is the distributor's stored address, trimmed and encoded
// so that no character of it can change or break the address.
#include "dialogs/PageAddresses.h"
#include "dialogs/SiteTabPages.h"

#include <gtest/gtest.h>

namespace {

const QString kBase = QStringLiteral("https://members.test.example");

TEST(PageAddresses, TheReferralCannotChangeOrBreakTheJoinAddress)
{
    const struct {
        const char *stored;
        const char *referral;
    } cases[] = {
        {"anna@x.test\r\n", "anna@x.test"},
        {"  a+b@x.test \n", "a%2Bb@x.test"},
        {"a&admin=1#frag@x.test", "a%26admin%3D1%23frag@x.test"},
        {"two words@x.test", "two%20words@x.test"},
        {"line1\r\nline2", "line1%0D%0Aline2"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const dialogs::PageAddresses pages = dialogs::composePageAddresses(kBase, QString::fromUtf8(c.stored));
        EXPECT_EQ(pages.join, kBase + QStringLiteral("/member/member.php?ref=") + QLatin1String(c.referral))
            << c.stored;
        EXPECT_EQ(pages.home, kBase);
        EXPECT_EQ(pages.login, kBase + QStringLiteral("/login/login.php"));
        EXPECT_EQ(pages.contact, kBase + QStringLiteral("/contactus/contactus.php"));
    }
    EXPECT_EQ(dialogs::howToPageAddress(kBase), kBase + QStringLiteral("/howto/howto.php"));
}

TEST(SiteTabPages, EachTabHasItsHintAndNoIndexBeyondThemHasOne)
{
    const char *hints[] = {"Home", "Join", "Member Login", "Contact Us"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialogs::hintForPage(i), QString::fromLatin1(hints[i]));
    EXPECT_EQ(dialogs::hintForPage(4), std::nullopt);
    EXPECT_EQ(dialogs::hintForPage(-1), std::nullopt);
}

} // namespace
