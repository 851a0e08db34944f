#pragma once

namespace desktop {

class OwnEnvironment;

// Whether the environment names a session bus (DBUS_SESSION_BUS_ADDRESS).
// Without one, the D-Bus library starts a bus daemon through the X server
// ("autolaunch") for the first part of the process that asks for the
// session bus (Qt's accessibility bridge does, as the first window is
// built), and that daemon outlives the program. Called before the
// application object is made: without an address it names one that reaches
// no bus (in ENVIRONMENT, the process's own), so that no part of the
// program, the web engine's processes included, asks for one.
bool keepSessionBusFromStarting(OwnEnvironment &environment);

} // namespace desktop
