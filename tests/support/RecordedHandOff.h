#pragma once

#include "desktop/DesktopHandOff.h"

#include <QStringList>

namespace testsupport {

// The desktop of a test: it records every address handed to it, in order.
class RecordedHandOff final : public desktop::DesktopHandOff {
public:
    void handOff(const QString &address) override { addresses << address; }

    QStringList addresses;
};

} // namespace testsupport
