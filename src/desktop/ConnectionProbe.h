#pragma once

#include <QString>
#include <functional>

namespace desktop {

// Whether the computer has a network connection to the outside: NetworkManager's
// state when it runs, otherwise a default route on an up interface other than
// loopback.
class ConnectionProbe {
public:
    static bool isConnected();

    // The route tables' part of the probe, over the text of /proc/net/route
    // and /proc/net/ipv6_route.
    static bool hasDefaultRoute(const QString &ipv4Routes, const QString &ipv6Routes,
                                const std::function<bool(const QString &)> &interfaceUp);
};

} // namespace desktop
