/*
 * Builds the whole dialog in the constructor, with every control at a fixed place, and then
 * connects the mouse events of the address label and the envelope picture. Moving over the label
 * enlarges its text and leaving it sets the smaller size again. A click on either one ends in the
 * same "mailto:" address going to handOff(), which does not wait for the mail program.
 */
#include "Tabout_form.h"

#include "AboutLetter.h"
#include "SealPicture.h"
#include "app/BuiltInSettings.h"
#include "platform/Artwork.h"
#include "platform/EventHandler.h"
#include "platform/Fonts.h"
#include "platform/Hint.h"
#include "core/JpegImage.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Picture.h"
#include "desktop/DesktopHandOff.h"

#include <QFile>
#include <QTextOption>

using namespace platform;
using namespace core;
using namespace desktop;

namespace {

// The background of the letter: the classic desktop colour.
const QColor kDesktopColour(0x00, 0x80, 0x80);

// The caption and both click handlers take the address from here, so what is shown and what is
// opened cannot differ.
QString authorMailAddress() { return QString::fromUtf8(kAuthorMailAddress); }

} // namespace

Tabout_form::Tabout_form()
{
    setWindowTitle(QStringLiteral("About"));
    setDialogFrame({432, 238});
    // Designed place; the first showing centres the dialog over the main window.
    move(278, 154);
    setFont(designFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Read once: the envelope and the seal are drawn for the pixel ratio the dialog has while it
    // is built.
    const qreal ratio = devicePixelRatioF();

    Image1 = new Picture(this, {32, 190, 41, 27}, Picture::Fit::TopLeft);
    Image1->setPixmap(renderArtwork(QStringLiteral("envelope.svg"), {41, 27}, ratio));
    Image1->setCursor(Qt::PointingHandCursor);
    setHint(Image1, QStringLiteral("Contact Me"));

    // Starts without a caption, which is set only after the font below.
    Label1 = new Label(this, {96, 192, 142, 16}, QString());
    Label1->setFont(designFont(13, true, true));
    // Text in window-text colour even on the dialog's button-face background,
    // which would otherwise make it button text.
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(labelPalette);
    Label1->setForegroundRole(QPalette::WindowText);
    // The caption after the font: the label sizes itself to it.
    Label1->setCaption(authorMailAddress());
    Label1->setCursor(Qt::PointingHandCursor);
    setHint(Label1, QStringLiteral("Email To Me"));

    Image2 = new Picture(this, {16, 16, 81, 137}, Picture::Fit::Stretch);
    Image2->setJpeg(artworkJpeg(QStringLiteral("author.jpg")));

    Memo1 = new Memo(this, {112, 16, 313, 134}, aboutLetterText());
    Memo1->setFont(designFont(11));
    QPalette memoPalette = Memo1->palette();
    // Base is the colour behind the text and Text that of the letters; without a colour group,
    // setColor() changes the active, inactive and disabled states alike.
    memoPalette.setColor(QPalette::Base, kDesktopColour);
    memoPalette.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines wrap at the memo's width, so no text is out of reach without the horizontal scroll
    // bar.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);

    Image3 = new Picture(this, {296, 152, 89, 81}, Picture::Fit::TopLeft);
    Image3->setPixmap(sealPicture(ratio));

    // The letter is the dialog's only control that takes the focus.
    Memo1->setFocus();

    onEvent(Label1, &Label::mouseMoved, this, &Tabout_form::Label1MouseMove);
    onEvent(Label1, &Label::mouseLeft, this, &Tabout_form::Label1MouseLeave);
    onEvent(Label1, &Label::clicked, this, &Tabout_form::Label1Click);
    onEvent(Image1, &Picture::clicked, this, &Tabout_form::Image1Click);
}

// Sizes are in points and converted with the dialog's vertical resolution: at 96 dpi, 12 points
// are 16 pixels. Further moves set the same size again.
void Tabout_form::Label1MouseMove(QObject *) { Label1->setFontPixelSize(pointsToPixels(12, logicalDpiY())); }

// 10 points at 96 dpi are about 13.3 pixels, close to the 13 the constructor gives designFont(),
// so the label returns to about its first size.
void Tabout_form::Label1MouseLeave(QObject *) { Label1->setFontPixelSize(pointsToPixels(10, logicalDpiY())); }

void Tabout_form::Label1Click(QObject *Sender)
{
    // qobject_cast gives null for a null sender or one of another type, and then nothing is
    // opened.
    if (qobject_cast<Label *>(Sender))
        desktop::handOff(QStringLiteral("mailto:") + authorMailAddress());
}

void Tabout_form::Image1Click(QObject *Sender)
{
    // As for the label, but the sender must be a Picture.
    if (qobject_cast<Picture *>(Sender))
        desktop::handOff(QStringLiteral("mailto:") + authorMailAddress());
}
