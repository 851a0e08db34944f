#pragma once

#include <QString>

namespace desktop {

class OwnEnvironment;

// What hands an address to the desktop's default handler for its scheme:
// the windows and pages hand addresses on through it, and whoever makes
// the application decides what stands behind it (XdgOpen, or a recorder in
// the tests).
class DesktopHandOff {
public:
    virtual ~DesktopHandOff() = default;
    virtual void handOff(const QString &address) = 0;
};

// `xdg-open` started directly with the address as its one argument (never
// through a shell), not waited for, its outcome not examined, in the
// environment the program's children get (OwnEnvironment::forChildren()).
class XdgOpen final : public DesktopHandOff {
public:
    explicit XdgOpen(const OwnEnvironment &environment) : environment_(environment) {}
    void handOff(const QString &address) override;

private:
    const OwnEnvironment &environment_;
};

} // namespace desktop
