#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <optional>
#include <vector>

namespace desktop {

// The variables a program sets in its own environment for itself (and for
// the web engine's processes, which must see them), which no program it
// starts may inherit: the desktop's handlers it hands addresses to, or the
// program itself started again. Each is set here, and forChildren() gives
// it back the value it had before, or leaves it out.
class OwnEnvironment {
public:
    // Sets NAME to VALUE in the process's environment, for this process only.
    void set(const char *name, const QByteArray &value);

    // The process's environment as it is now, with each variable that
    // still holds what set() gave it as it was before.
    QProcessEnvironment forChildren() const;

private:
    struct Variable {
        const char *name;
        QByteArray value;
        std::optional<QByteArray> before;
    };
    std::vector<Variable> variables_;
};

} // namespace desktop
