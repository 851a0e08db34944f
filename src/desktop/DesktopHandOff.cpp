#include "DesktopHandOff.h"

#include <QProcess>

namespace desktop {
namespace {
std::function<void(const QString &)> standInOpen;
}

QStringList handOffCommand(const QString &address) { return {QStringLiteral("xdg-open"), address}; }

void setHandOffStandIn(std::function<void(const QString &)> standIn) { standInOpen = std::move(standIn); }

void handOff(const QString &address)
{
    if (standInOpen) {
        standInOpen(address);
        return;
    }
    QStringList command = handOffCommand(address);
    const QString program = command.takeFirst();
    QProcess::startDetached(program, command);
}

} // namespace desktop
