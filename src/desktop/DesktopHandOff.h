#pragma once

#include <QString>
#include <functional>

namespace desktop {

// Hands an address to the desktop's default handler for its scheme:
// `xdg-open` started directly with the address as its one argument (never
// through a shell), not waited for, its outcome not examined.
void handOff(const QString &address);

// Tests put a recorder in place of the desktop; an empty function restores it.
void setHandOffStandIn(std::function<void(const QString &)> standIn);

} // namespace desktop
