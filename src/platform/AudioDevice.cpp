#include "AudioDevice.h"

namespace platform {

AudioDevice::~AudioDevice() = default;

} // namespace platform
