/*
 * Forwards the question of a working connection to the desktop's probe.
 */
#include "IsInternetConnected.h"

#include "desktop/ConnectionProbe.h"

bool IsInternetConnected() { return desktop::ConnectionProbe::isConnected(); }
