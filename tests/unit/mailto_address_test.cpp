#include "desktop/MailtoAddress.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(MailtoAddress, KeepsTheAddressAndEncodesWhatCouldAddToTheMessage)
{
    struct Case {
        const char *stored;  // UTF-8, as the content's e-mail text holds it
        const char *address;
    };
    const Case cases[] = {
        {"anna.sample@zentravo.test", "mailto:anna.sample@zentravo.test"},
        // The stored text ends in a line break: it is not part of the address.
        {"anna.sample@zentravo.test\r\n", "mailto:anna.sample@zentravo.test"},
        {" \t\r\n anna@zentravo.test \n\n", "mailto:anna@zentravo.test"},
        {"", "mailto:"},
        {"\r\n", "mailto:"},
        // Headers, a body and more recipients cannot be smuggled in.
        {"anna@zentravo.test?bcc=x@evil.test&body=hi", "mailto:anna@zentravo.test%3Fbcc=x@evil.test%26body=hi"},
        {"anna@zentravo.test#top", "mailto:anna@zentravo.test%23top"},
        // Already-encoded line breaks stay literal text.
        {"anna@zentravo.test%0D%0ABcc:x", "mailto:anna@zentravo.test%250D%250ABcc:x"},
        // Breaks, tabs and spaces inside the address.
        {"anna@zentravo.test\r\nBcc: x@evil.test", "mailto:anna@zentravo.test%0D%0ABcc:%20x@evil.test"},
        {"a b\tc\x7f" "d", "mailto:a%20b%09c%7Fd"},
        {"a\x01" "b", "mailto:a%01b"},
        // A C1 control, a no-break space and a line separator: their UTF-8 bytes.
        {"a\xc2\x85" "b\xc2\xa0" "c\xe2\x80\xa8" "d", "mailto:a%C2%85b%C2%A0c%E2%80%A8d"},
        // Letters outside ASCII and characters outside the basic plane stay as they are.
        {"j\xc3\xbcrg@zentravo.test", "mailto:j\xc3\xbcrg@zentravo.test"},
        {"smile\xf0\x9f\x99\x82@zentravo.test", "mailto:smile\xf0\x9f\x99\x82@zentravo.test"},
        // Other characters a mail address may hold are left alone.
        {"\"a+b\"!$'*/=^_`{|}~@zentravo.test", "mailto:\"a+b\"!$'*/=^_`{|}~@zentravo.test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(desktop::mailtoAddress(QString::fromUtf8(c.stored)).toStdString(), c.address);
    }
}

TEST(MailtoAddress, EncodesALoneSurrogate)
{
    const QString stored = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QString address = desktop::mailtoAddress(stored);
    EXPECT_TRUE(address.startsWith(QLatin1String("mailto:a%")));
    EXPECT_TRUE(address.endsWith(QLatin1Char('b')));
    for (const QChar c : address)
        EXPECT_FALSE(c.isSurrogate());
}

TEST(MailtoLink, KeepsTheAddressSubjectCcAndBodyOnly)
{
    struct Case {
        const char *link;  // as a page's link holds it
        const char *handedOn;
    };
    const Case cases[] = {
        {"mailto:support@zentravo.example", "mailto:support@zentravo.example"},
        // Every other header goes, whatever its case or place.
        {"mailto:a@zentravo.test?attach=/home/u/.ssh/id_rsa", "mailto:a@zentravo.test"},
        {"mailto:a@zentravo.test?subject=Hi&attach=%2Fetc%2Fpasswd&Attachment=x&bcc=b@evil.test&to=c@evil.test",
         "mailto:a@zentravo.test?subject=Hi"},
        // Kept headers in one order, names in lower case, the first of each.
        {"mailto:a@zentravo.test?BODY=b&Cc=c@zentravo.test&subject=s&subject=again",
         "mailto:a@zentravo.test?subject=s&cc=c@zentravo.test&body=b"},
        // Values are encoded as the distributor's address is: nothing in them
        // starts another header.
        {"mailto:a@zentravo.test?subject=a%26attach%3D%2Fetc%2Fpasswd", "mailto:a@zentravo.test?subject=a%26attach=/etc/passwd"},
        {"mailto:a@zentravo.test?body=line%0D%0Anext%20one%25", "mailto:a@zentravo.test?body=line%0D%0Anext%20one%25"},
        // Subject and cc are one line.
        {"mailto:a@zentravo.test?subject=x%0D%0ABcc:%20b@evil.test", "mailto:a@zentravo.test?subject=x%20Bcc:%20b@evil.test"},
        {"mailto:a@zentravo.test?cc=c@zentravo.test%0Ab@evil.test", "mailto:a@zentravo.test?cc=c@zentravo.test%20b@evil.test"},
        // The address part cannot smuggle a header in either.
        {"mailto:a@zentravo.test%3Fattach%3Dx", "mailto:a@zentravo.test%3Fattach=x"},
        {"mailto:?subject=no%20address", "mailto:?subject=no%20address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(desktop::mailtoLink(QUrl(QString::fromUtf8(c.link))).toStdString(), c.handedOn);
    }
}

} // namespace
