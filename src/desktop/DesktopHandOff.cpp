#include "DesktopHandOff.h"

#include "SessionBus.h"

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
    QProcess process;
    process.setProgram(command.takeFirst());
    process.setArguments(command);
    process.setProcessEnvironment(handOffEnvironment());
    process.startDetached();
}

} // namespace desktop
