#include "IsInternetConnected.h"

#include "platform/ConnectionProbe.h"

bool IsInternetConnected() { return platform::ConnectionProbe::isConnected(); }
