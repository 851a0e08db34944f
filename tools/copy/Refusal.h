#pragma once

#include <QString>
#include <stdexcept>

namespace copywindow {

// An input the window does not take; the text says what is wrong and, where
// it can, what to do.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace copywindow
