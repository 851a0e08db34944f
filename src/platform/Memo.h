#pragma once

#include <QPlainTextEdit>

namespace platform {

// A read-only multi-line text box. Its text is held as given, CR LF line
// ends included; the box shows it with the breaks as lines.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    // The most characters a box takes: a text box refuses longer text.
    static constexpr qsizetype kCapacity = 1 << 20;

    Memo(QWidget *parent, const QRect &bounds, const QString &designText = QString());

    QString text() const { return text_; }
    // Sets the whole text in one operation; false when the box refuses it.
    bool setText(const QString &text);

private:
    QString text_;
};

} // namespace platform
