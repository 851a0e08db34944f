#include "AboutLetter.h"

#include <QStringList>

namespace dialogs {

QString aboutLetterText()
{
    const QStringList lines = {
        QStringLiteral("Dear Internet Marketer,"),
        QString(),
        QStringLiteral("We are the Zentravo desktop team, the makers of this"),
        QStringLiteral("program. It shows the Zentravo member site in a window"),
        QStringLiteral("of its own: the home page, the join page, the member"),
        QStringLiteral("login, the contact page and the site's how-to page."),
        QStringLiteral("Each copy is made for one distributor. It carries that"),
        QStringLiteral("distributor's photograph, letter, e-mail address and a"),
        QStringLiteral("short spoken greeting, and it names the distributor as"),
        QStringLiteral("your referral on the join page. For questions about"),
        QStringLiteral("the program itself, write to us: click the address or"),
        QStringLiteral("the envelope below to open a new message."),
        QString(),
        QStringLiteral("We wish you every success with your work online."),
        QString(),
        QStringLiteral("The Zentravo desktop team"),
    };
    return lines.join(u'\n');
}

} // namespace dialogs
