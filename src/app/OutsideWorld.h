#pragma once

#include "desktop/DesktopHandOff.h"

#include <QString>

namespace app {

// What the program reaches outside itself and the tests replace: the
// desktop it hands addresses to, the network it checks at start, and the
// executable that holds the distributor's content. Program takes it in;
// main makes the real one (RealOutsideWorld), the tests their own.
class OutsideWorld : public desktop::DesktopHandOff {
public:
    // Whether the computer has a network connection to the outside.
    virtual bool isConnected() = 0;
    // The file whose bundle holds the distributor's content.
    virtual QString contentExecutable() const = 0;
};

} // namespace app
