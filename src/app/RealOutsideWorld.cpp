#include "RealOutsideWorld.h"

#include "Application.h"
#include "desktop/ConnectionProbe.h"

namespace app {

RealOutsideWorld::RealOutsideWorld(const Application &application) : xdgOpen_(application.ownEnvironment()) {}

bool RealOutsideWorld::isConnected() { return desktop::ConnectionProbe::isConnected(); }

QString RealOutsideWorld::contentExecutable() const { return QStringLiteral("/proc/self/exe"); }

} // namespace app
