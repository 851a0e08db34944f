#include "TextView.h"

#include <QPlainTextEdit>

namespace windows {

void showReadOnlyText(QPlainTextEdit *view, const QString &text)
{
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    view->setPlainText(shown);
}

} // namespace windows
