#include "DesktopHandOff.h"

#include "SessionBus.h"

#include <QProcess>

namespace desktop {
namespace {
std::function<void(const QString &)> standInOpen;
}

void setHandOffStandIn(std::function<void(const QString &)> standIn) { standInOpen = std::move(standIn); }

void handOff(const QString &address)
{
    if (standInOpen) {
        standInOpen(address);
        return;
    }
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({address});
    // Set before startDetached(), which starts the program with the environment held at that
    // moment.
    process.setProcessEnvironment(handOffEnvironment());
    process.startDetached();
}

} // namespace desktop
