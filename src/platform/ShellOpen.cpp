#include "ShellOpen.h"

#include <QProcess>

namespace platform {
namespace {
std::function<void(const QString &)> standInOpen;
}

QStringList shellOpenCommand(const QString &address) { return {QStringLiteral("xdg-open"), address}; }

void setShellOpenStandIn(std::function<void(const QString &)> standIn) { standInOpen = std::move(standIn); }

void ShellOpen(const QString &address)
{
    if (standInOpen) {
        standInOpen(address);
        return;
    }
    QStringList command = shellOpenCommand(address);
    // Taking the program off the front leaves just the address as argument.
    const QString program = command.takeFirst();
    QProcess::startDetached(program, command);
}

} // namespace platform
