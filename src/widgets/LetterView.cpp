#include "LetterView.h"

#include "Fonts.h"

namespace widgets {
namespace {

// The classic desktop colour behind a letter.
const QColor desktopColour(0x00, 0x80, 0x80);

} // namespace

LetterView::LetterView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(designFont(11));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, desktopColour);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFocusPolicy(Qt::StrongFocus);
}

void LetterView::setLetter(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    setPlainText(shown);
}

} // namespace widgets
