#include "AboutDialog.h"

#include "AboutLetter.h"
#include "SealPicture.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/MailtoAddress.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/Hint.h"
#include "widgets/JpegPicture.h"
#include "widgets/LetterView.h"
#include "widgets/MailLink.h"

#include <QLabel>

namespace dialogs {

// The controls stand where the design puts them, by pixel; the mail link
// grows right and down from its place while the pointer is on it.
AboutDialog::AboutDialog(QWidget *mainWindow, const QString &authorMailAddress, desktop::DesktopHandOff &handOff)
    : Dialog(mainWindow, QStringLiteral("About"), {432, 238}), authorMailAddress_(authorMailAddress), handOff_(handOff)
{
    // Designed place; the first showing centres the dialog over the main window.
    move(278, 154);
    const qreal ratio = devicePixelRatioF();

    auto *envelopeLink = new widgets::LinkLabel(this);
    envelopeLink->setObjectName(QStringLiteral("envelopeLink"));
    envelopeLink->setGeometry(32, 190, 41, 27);
    envelopeLink->setPixmap(widgets::renderArtwork(QStringLiteral("envelope.svg"), {41, 27}, ratio));
    widgets::setHint(envelopeLink, QStringLiteral("Contact Me"));
    envelopeLink->setAccessibleName(tr("E-mail the author"));

    auto *emailLink = new widgets::MailLink(this, widgets::MailLink::Underline::Yes);
    emailLink->setObjectName(QStringLiteral("emailLink"));
    emailLink->move(96, 192);
    emailLink->setCaption(authorMailAddress_);
    widgets::setHint(emailLink, QStringLiteral("Email To Me"));
    emailLink->setAccessibleName(tr("E-mail the author at %1").arg(authorMailAddress_));

    auto *portraitView = new widgets::JpegPicture(this, widgets::artworkJpeg(QStringLiteral("author.jpg")));
    portraitView->setObjectName(QStringLiteral("portraitView"));
    portraitView->setGeometry(16, 16, 81, 137);
    portraitView->setAccessibleName(tr("The author's portrait"));

    auto *letterView = new widgets::LetterView(this);
    letterView->setObjectName(QStringLiteral("letterView"));
    letterView->setGeometry(112, 16, 313, 134);
    letterView->setLetter(aboutLetterText());
    letterView->setAccessibleName(tr("About this program"));

    auto *sealPicture = new QLabel(this);
    sealPicture->setObjectName(QStringLiteral("sealPicture"));
    sealPicture->setGeometry(296, 152, 89, 81);
    sealPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sealPicture->setPixmap(dialogs::sealPicture(ratio));
    sealPicture->setAccessibleName(tr("Seal"));

    // The letter has the focus; the two mail links follow it for the keyboard.
    letterView->setFocus();
    setTabOrder(letterView, emailLink);
    setTabOrder(emailLink, envelopeLink);

    widgets::connectReportingErrors(emailLink, &widgets::LinkLabel::clicked, this, &AboutDialog::writeToAuthor);
    widgets::connectReportingErrors(envelopeLink, &widgets::LinkLabel::clicked, this, &AboutDialog::writeToAuthor);
}

void AboutDialog::writeToAuthor() { handOff_.handOff(desktop::mailtoAddress(authorMailAddress_)); }

} // namespace dialogs
