#pragma once

#include <QString>
#include <stdexcept>

namespace core {

// A failure of a component, raised as an exception and shown by the
// application's default handler. The message is UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, const char *kind = "Exception")
        : std::runtime_error(message.toStdString()), kind_(kind) {}

    QString message() const { return QString::fromUtf8(what()); }
    // Class name of the failure, shown by the last-resort handler.
    const char *kind() const { return kind_; }

private:
    const char *kind_;
};

} // namespace core
