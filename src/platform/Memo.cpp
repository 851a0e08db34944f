/*
 * Holds a text as given in text_ and shows a copy with CR LF turned into LF.
 */
#include "Memo.h"

namespace platform {

Memo::Memo(QWidget *parent, const QRect &bounds, const QString &designText) : QPlainTextEdit(parent)
{
    setGeometry(bounds);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setText(designText);
}

bool Memo::setText(const QString &text)
{
    // A refused text leaves both the stored and the shown text as they were.
    if (text.size() > kCapacity)
        return false;
    text_ = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(shown);
    return true;
}

} // namespace platform
