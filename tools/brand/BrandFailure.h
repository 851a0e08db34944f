#pragma once

#include <QString>
#include <stdexcept>

namespace brand {

// A failure the user can fix; its text says what to fix. The command line
// prints it and exits with exitCode(); the copy window shows it.
class BrandFailure : public std::runtime_error {
public:
    explicit BrandFailure(const QString &message, int exitCode = 1)
        : std::runtime_error(message.toStdString()), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

} // namespace brand
