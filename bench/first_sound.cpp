// A helper of bench/play: reads the sound server's monitor of a sink as
// `parec --raw --format=s16le` writes it and prints when the first sound
// comes.
//
//   parec ... | first_sound
//
// It prints "ready" once the first bytes came (the monitor runs), then the
// wall-clock time at which it read the first sample louder than a faint
// noise, in seconds since the epoch with microseconds (as bash's
// EPOCHREALTIME), and ends with 0; with 1 when its input ended first.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Of 32767: well above rounding noise, well below any speech.
constexpr int loudestSilence = 64;

double wallClockSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int main()
{
    unsigned char buffer[4096];
    bool ready = false;
    // A sample may be split between two reads.
    int carried = -1;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            return 1;
        const double now = wallClockSeconds();
        if (!ready) {
            std::printf("ready\n");
            std::fflush(stdout);
            ready = true;
        }
        ssize_t i = 0;
        if (carried >= 0) {
            const auto sample = static_cast<int16_t>(static_cast<uint16_t>(carried | buffer[0] << 8));
            if (std::abs(sample) > loudestSilence) {
                std::printf("%.6f\n", now);
                return 0;
            }
            carried = -1;
            i = 1;
        }
        for (; i + 1 < got; i += 2) {
            const auto sample = static_cast<int16_t>(static_cast<uint16_t>(buffer[i] | buffer[i + 1] << 8));
            if (std::abs(sample) > loudestSilence) {
                std::printf("%.6f\n", now);
                return 0;
            }
        }
        if (i < got)
            carried = buffer[i];
    }
}
