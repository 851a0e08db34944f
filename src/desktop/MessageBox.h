#pragma once

#include <QMessageBox>
#include <QString>
#include <optional>
#include <vector>

namespace desktop {

// The program's modal message boxes. Tests script the next answer instead of
// a user (no box is shown then) and read what would have been shown.
class MessageBox {
public:
    enum class Kind { Error, Information, Confirmation, Prompt };
    struct Shown {
        Kind kind;
        QString title;
        QString text;
    };

    // Error box: error icon, one OK button.
    static void error(const QString &title, const QString &text);
    // Plain message: no icon, one OK button (default and cancel).
    static void message(const QString &title, const QString &text, Qt::TextFormat format = Qt::AutoText);
    // Confirmation: question icon, "&Yes" (default) and "&No" (cancel).
    // A page's text is shown as Qt::PlainText.
    static QMessageBox::StandardButton confirm(const QString &title, const QString &text,
                                               Qt::TextFormat format = Qt::AutoText);
    // For a box its caller builds and shows itself: when boxes are
    // scripted, notes it as shown and returns the next answer set, or else
    // ESCAPE; nothing when the box is to show for real.
    static std::optional<QMessageBox::StandardButton> scriptedAnswer(Kind kind, const QString &title,
                                                                     const QString &text,
                                                                     QMessageBox::StandardButton escape);

    // Scripted: no box is shown; each answers with the next answer set, or
    // else with its escape button (OK, or No for a confirmation).
    static void setScripted(bool scripted);
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static void clearNextAnswer();
    static std::vector<Shown> &shown();

private:
    static QMessageBox::StandardButton exec(Kind kind, QMessageBox &box);
};

} // namespace desktop
