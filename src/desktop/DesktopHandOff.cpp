#include "DesktopHandOff.h"

#include "OwnEnvironment.h"

#include <QProcess>

namespace desktop {

void XdgOpen::handOff(const QString &address)
{
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({address});
    process.setProcessEnvironment(environment_.forChildren());
    process.startDetached();
}

} // namespace desktop
