#pragma once

#include <QString>
#include <stdexcept>

namespace core {

// A failure of a component, raised as an exception and shown by the
// application's default handler. The message is UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace core
