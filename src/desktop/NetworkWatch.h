#pragma once

#include <QObject>
#include <functional>
#include <optional>

namespace desktop {

// NetworkManager's word on the network, through Qt's network information,
// where NetworkManager answers on the system bus: the one place the program
// asks it. Its "site" reachability is NetworkManager's CONNECTED_SITE, a
// default route, whether or not the wider Internet answers.

// Whether NetworkManager says the computer is connected; nothing where it
// does not run or does not know.
std::optional<bool> networkManagerSaysConnected();

// Calls ON_CONNECTED, for as long as CONTEXT lives, each time NetworkManager
// says the computer is connected again. False where it does not run: nothing
// is watched then.
bool whenNetworkConnects(QObject *context, std::function<void()> onConnected);

} // namespace desktop
