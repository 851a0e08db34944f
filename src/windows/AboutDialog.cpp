#include "AboutDialog.h"

#include "AboutLetter.h"
#include "SealPicture.h"
#include "TextView.h"
#include "desktop/DesktopHandOff.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "widgets/JpegPicture.h"
#include "widgets/LinkLabel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextOption>

namespace windows {
namespace {

// The background of the letter: the classic desktop colour.
const QColor kDesktopColour(0x00, 0x80, 0x80);

} // namespace

AboutDialog::AboutDialog(QWidget *mainWindow, const QString &authorMailAddress)
    : Dialog(mainWindow, QStringLiteral("About"), {432, 238}), authorMailAddress_(authorMailAddress)
{
    // Designed place; the first showing centres the dialog over the main window.
    move(278, 154);
    const qreal ratio = devicePixelRatioF();

    envelopeLink = new widgets::LinkLabel(this);
    envelopeLink->setGeometry(32, 190, 41, 27);
    envelopeLink->setPixmap(widgets::renderArtwork(QStringLiteral("envelope.svg"), {41, 27}, ratio));
    widgets::setHint(envelopeLink, QStringLiteral("Contact Me"));
    envelopeLink->setAccessibleName(tr("E-mail the author"));

    emailLink = new widgets::LinkLabel(this);
    emailLink->move(96, 192);
    emailLink->setFont(widgets::designFont(13, true, true));
    // Text in window-text colour even on the dialog's button-face background,
    // which would otherwise make it button text.
    QPalette labelPalette = emailLink->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::blue);
    emailLink->setPalette(labelPalette);
    emailLink->setForegroundRole(QPalette::WindowText);
    // The caption after the font: the label sizes itself to it.
    emailLink->setCaption(authorMailAddress_);
    widgets::setHint(emailLink, QStringLiteral("Email To Me"));
    emailLink->setAccessibleName(tr("E-mail the author at %1").arg(authorMailAddress_));

    portraitView = new widgets::JpegPicture(this, widgets::artworkJpeg(QStringLiteral("author.jpg")));
    portraitView->setGeometry(16, 16, 81, 137);
    portraitView->setAccessibleName(tr("The author's portrait"));

    letterView = new QPlainTextEdit(this);
    letterView->setGeometry(112, 16, 313, 134);
    showReadOnlyText(letterView, aboutLetterText());
    letterView->setFont(widgets::designFont(11));
    QPalette letterPalette = letterView->palette();
    letterPalette.setColor(QPalette::Base, kDesktopColour);
    letterPalette.setColor(QPalette::Text, Qt::white);
    letterView->setPalette(letterPalette);
    letterView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    letterView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    letterView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    letterView->setWordWrapMode(QTextOption::WordWrap);
    letterView->setAccessibleName(tr("About this program"));

    sealPicture = new QLabel(this);
    sealPicture->setGeometry(296, 152, 89, 81);
    sealPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sealPicture->setPixmap(windows::sealPicture(ratio));
    sealPicture->setAccessibleName(tr("Seal"));

    // The letter has the focus; the two mail links follow it for the keyboard.
    letterView->setFocus();
    setTabOrder(letterView, emailLink);
    setTabOrder(emailLink, envelopeLink);

    connect(emailLink, &widgets::LinkLabel::pointerMoved, this, [this] { setEmailLinkPoints(12); });
    connect(emailLink, &widgets::LinkLabel::pointerLeft, this, [this] { setEmailLinkPoints(10); });
    widgets::connectReportingErrors(emailLink, &widgets::LinkLabel::clicked, this, &AboutDialog::writeToAuthor);
    widgets::connectReportingErrors(envelopeLink, &widgets::LinkLabel::clicked, this, &AboutDialog::writeToAuthor);
}

void AboutDialog::setEmailLinkPoints(int points)
{
    emailLink->setFontPixelSize(widgets::pointsToPixels(points, logicalDpiY()));
}

void AboutDialog::writeToAuthor() { desktop::handOff(QStringLiteral("mailto:") + authorMailAddress_); }

} // namespace windows
