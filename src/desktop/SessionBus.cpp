#include "SessionBus.h"

#include "OwnEnvironment.h"

#include <QtGlobal>

namespace desktop {
namespace {

constexpr auto kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// A transport no D-Bus library knows: connecting fails at once, and no
// library falls back to starting a bus.
constexpr auto kNoBus = "disabled:";

} // namespace

bool keepSessionBusFromStarting(OwnEnvironment &environment)
{
    if (!qEnvironmentVariableIsEmpty(kAddressVariable) && qgetenv(kAddressVariable) != kNoBus)
        return true;
    environment.set(kAddressVariable, kNoBus);
    return false;
}

} // namespace desktop
