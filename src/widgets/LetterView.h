#pragma once

#include <QPlainTextEdit>

namespace widgets {

// A letter in a read-only text box: white design-font text on the classic
// desktop colour, a vertical scroll bar always there, lines wrapped at the
// box's width. Its text can be selected and copied, never edited.
class LetterView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LetterView(QWidget *parent);

    // Shows a text as it is held, every line break (CR LF, LF or CR) a new
    // line.
    void setLetter(const QString &text);
};

} // namespace widgets
