#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// MPEG audio (MPEG-1, MPEG-2 and MPEG-2.5, layers I to III) as it lies in an
// .mp3 file: ID3v2 tags first, then frames, each a 4-byte header and its
// data, one after the other.
namespace brand::mpeg {

struct FrameHeader {
    int version = 0;      // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
    int layer = 0;        // 1 to 3
    int bitrate = 0;      // kbit/s
    int sampleRate = 0;   // Hz
    int samples = 0;      // samples per channel in the frame
    std::size_t length = 0;  // bytes of the whole frame, header included
};

// The header at the start of bytes, or nothing when it is not a valid one
// (free-format bit rates included: their frames have no length to check).
std::optional<FrameHeader> frameHeaderAt(std::span<const std::byte> bytes);

// The size of the ID3v2 tags at the start of bytes (0 when there are none).
std::size_t id3v2Size(std::span<const std::byte> bytes);

struct Stream {
    std::size_t firstFrame = 0;   // offset of the first frame
    std::size_t frames = 0;       // frames that follow one another from there
    FrameHeader first;            // the first frame's header
    bool constantBitrate = true;
    double seconds = 0;
    double averageBitrate = 0;    // kbit/s
};

// Frames in bytes: after the ID3v2 tags, the first place where at least
// minimumRun frames follow one another (each header valid, of the same
// version, layer and sample rate, each starting where the one before ends),
// and every frame from there on. Nothing when there is no such place.
std::optional<Stream> findStream(std::span<const std::byte> bytes, std::size_t minimumRun = 3);

} // namespace brand::mpeg
