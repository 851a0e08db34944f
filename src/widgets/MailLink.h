#pragma once

#include "LinkLabel.h"

namespace widgets {

// An e-mail address as a link: bold blue text at 10 points that grows to 12
// points while the pointer moves over it and shrinks back when it leaves,
// keeping its left and top. A click (or Space, Enter, Return) is told by
// clicked(); the window decides what to hand to the desktop.
class MailLink : public LinkLabel {
    Q_OBJECT
public:
    enum class Underline { No, Yes };

    MailLink(QWidget *parent, Underline underline);

private:
    void setPoints(int points);
};

} // namespace widgets
