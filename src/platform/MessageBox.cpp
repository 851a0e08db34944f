/*
 * Builds error, message and confirmation boxes and sends them through exec, which records each in
 * history before finding its answer. A preset answer comes first, then scripted mode's; otherwise
 * the box is shown and waited for. The preset answer, the history and the mode are shared by the
 * whole file, so they carry over from one box to the next.
 */
#include "MessageBox.h"

#include <QPushButton>

namespace platform {
namespace {
std::optional<QMessageBox::StandardButton> nextAnswer;
std::vector<MessageBox::Shown> history;
bool scriptedMode = false;
} // namespace

void MessageBox::setScripted(bool scripted) { scriptedMode = scripted; }
void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) { nextAnswer = answer; }
void MessageBox::clearNextAnswer() { nextAnswer.reset(); }
std::vector<MessageBox::Shown> &MessageBox::shown() { return history; }

QMessageBox::StandardButton MessageBox::exec(Kind kind, QMessageBox &box)
{
    history.push_back({kind, box.windowTitle(), box.text()});
    if (nextAnswer) {
        const auto answer = *nextAnswer;
        // A preset answer serves one box; clearing it sends the next box down the other paths.
        nextAnswer.reset();
        return answer;
    }
    // The escape button wins over the default: a scripted confirm answers No although Yes is its
    // default button.
    if (scriptedMode)
        return box.standardButton(box.escapeButton() ? box.escapeButton() : box.defaultButton());
    box.exec();
    auto *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : box.standardButton(box.escapeButton());
}

void MessageBox::error(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    exec(Kind::Error, box);
}

void MessageBox::message(const QString &title, const QString &text, Qt::TextFormat format)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.setTextFormat(format);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    exec(Kind::Information, box);
}

QMessageBox::StandardButton MessageBox::confirm(const QString &title, const QString &text, Qt::TextFormat format)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton);
    box.setTextFormat(format);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    auto *yes = box.addButton(QMessageBox::Yes);
    auto *no = box.addButton(QMessageBox::No);
    yes->setText(QStringLiteral("&Yes"));
    no->setText(QStringLiteral("&No"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    const auto answer = exec(Kind::Confirmation, box);
    // exec hands back a preset answer unchecked, so anything but Yes, say Cancel, becomes No here.
    return answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

} // namespace platform
