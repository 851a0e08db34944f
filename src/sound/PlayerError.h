#pragma once

#include "core/Error.h"

namespace sound {

// A command the recording's player cannot carry out; the message is the
// sound layer's text, shown by the application's error box.
class PlayerError : public core::Error {
public:
    using core::Error::Error;
};

} // namespace sound
