#include "SessionBus.h"

#include <QProcessEnvironment>
#include <QtGlobal>

namespace desktop {
namespace {

constexpr auto kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// A transport no D-Bus library knows: connecting fails at once, and no
// library falls back to starting a bus.
constexpr auto kNoBus = "disabled:";

} // namespace

bool keepSessionBusFromStarting()
{
    if (!qEnvironmentVariableIsEmpty(kAddressVariable) && qgetenv(kAddressVariable) != kNoBus)
        return true;
    qputenv(kAddressVariable, kNoBus);
    return false;
}

QProcessEnvironment handOffEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(QLatin1String(kAddressVariable)) == QLatin1String(kNoBus))
        environment.remove(QLatin1String(kAddressVariable));
    return environment;
}

} // namespace desktop
