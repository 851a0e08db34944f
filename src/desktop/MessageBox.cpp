#include "MessageBox.h"

#include <QPushButton>

namespace desktop {
namespace {
std::optional<QMessageBox::StandardButton> nextAnswer;
std::vector<MessageBox::Shown> history;
bool scriptedMode = false;
} // namespace

void MessageBox::setScripted(bool scripted) { scriptedMode = scripted; }
void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) { nextAnswer = answer; }
void MessageBox::clearNextAnswer() { nextAnswer.reset(); }
std::vector<MessageBox::Shown> &MessageBox::shown() { return history; }

std::optional<QMessageBox::StandardButton> MessageBox::scriptedAnswer(Kind kind, const QString &title,
                                                                     const QString &text,
                                                                     QMessageBox::StandardButton escape)
{
    if (!nextAnswer && !scriptedMode)
        return std::nullopt;
    history.push_back({kind, title, text});
    const auto answer = nextAnswer.value_or(escape);
    nextAnswer.reset();
    return answer;
}

QMessageBox::StandardButton MessageBox::exec(Kind kind, QMessageBox &box)
{
    const auto escape = box.standardButton(box.escapeButton() ? box.escapeButton() : box.defaultButton());
    if (const auto scripted = scriptedAnswer(kind, box.windowTitle(), box.text(), escape))
        return *scripted;
    history.push_back({kind, box.windowTitle(), box.text()});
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
    return answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

} // namespace desktop
