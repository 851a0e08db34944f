#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace web {

// The box of a page's alert, confirm or prompt, titled with the
// application title. It is modal to its page only: it stands over the
// view's window, the view takes no input while it is up, and the rest of
// the program (the toolbar, the dialogs, Exit, the window's close) goes on
// working; closing the window or cancel() answers it as cancelled. The
// page's text is shown as plain text, cut to fit the screen. With
// offerStop, the box offers "Don't show more boxes from this page".
class ScriptBox : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Alert, Confirm, Prompt };

    struct Answer {
        bool accepted = false;
        QString text;             // a prompt's line
        bool stopBoxes = false;   // the user chose to see no more boxes from the page
    };

    ScriptBox(QWidget *view, Kind kind, const QString &message, const QString &defaultValue, bool offerStop);

    // Shows a box over VIEW's window and waits for the answer while events
    // go on; SHOWN points to the box while it is up. Scripted boxes (tests)
    // answer at once (desktop::MessageBox).
    static Answer ask(QWidget *view, Kind kind, const QString &message, const QString &defaultValue,
                      bool offerStop, QPointer<ScriptBox> *shown);

    static const QString stopOfferText;

private:
    Answer run();

    Kind kind_;
    QLineEdit *line_ = nullptr;
    QCheckBox *stop_ = nullptr;
};

} // namespace web
