#pragma once

class QProcessEnvironment;

namespace desktop {

// Whether the environment names a session bus (DBUS_SESSION_BUS_ADDRESS).
// Without one, the D-Bus library starts a bus daemon through the X server
// ("autolaunch") for the first part of the process that asks for the
// session bus (Qt's accessibility bridge does, as the first window is
// built), and that daemon outlives the program. Called before the
// application object is made: without an address it names one that reaches
// no bus, so that no part of the program, the web engine's processes
// included, asks for one.
bool keepSessionBusFromStarting();

// The environment for a program the desktop hands an address to: the
// process's own, without the address that reaches no bus, so that the
// program finds the session as the user's own programs do.
QProcessEnvironment handOffEnvironment();

} // namespace desktop
