#include "OwnEnvironment.h"

#include <QString>
#include <QtGlobal>

namespace desktop {

void OwnEnvironment::set(const char *name, const QByteArray &value)
{
    std::optional<QByteArray> before;
    if (qEnvironmentVariableIsSet(name))
        before = qgetenv(name);
    variables_.push_back({name, value, std::move(before)});
    qputenv(name, value);
}

QProcessEnvironment OwnEnvironment::forChildren() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const Variable &variable : variables_) {
        // A variable that was set again since is no longer the program's own.
        if (qgetenv(variable.name) != variable.value)
            continue;
        const QString name = QString::fromLatin1(variable.name);
        if (variable.before)
            environment.insert(name, QString::fromLocal8Bit(*variable.before));
        else
            environment.remove(name);
    }
    return environment;
}

} // namespace desktop
