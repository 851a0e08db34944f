#pragma once

#include "OutsideWorld.h"

namespace app {

class Application;

// The program's outside world: `xdg-open` in the environment of the
// application's children, the connection probe, and the program's own
// executable (/proc/self/exe).
class RealOutsideWorld final : public OutsideWorld {
public:
    explicit RealOutsideWorld(const Application &application);

    void handOff(const QString &address) override { xdgOpen_.handOff(address); }
    bool isConnected() override;
    QString contentExecutable() const override;

private:
    desktop::XdgOpen xdgOpen_;
};

} // namespace app
