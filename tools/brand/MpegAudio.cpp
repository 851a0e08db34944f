#include "MpegAudio.h"

#include <QtEndian>

namespace brand::mpeg {
namespace {

std::uint8_t at(std::span<const std::byte> bytes, std::size_t i) { return std::to_integer<std::uint8_t>(bytes[i]); }

// kbit/s by bit-rate index 1..14.
constexpr int kBitratesV1[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // layer III
};
constexpr int kBitratesV2[3][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // layers II and III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRatesV1[3] = {44100, 48000, 32000};

bool sameStream(const FrameHeader &a, const FrameHeader &b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// The number of frames that follow one another from offset, like the first.
std::size_t runFrom(std::span<const std::byte> bytes, std::size_t offset, const FrameHeader &first, std::size_t enough)
{
    std::size_t count = 0;
    while (count < enough && offset < bytes.size()) {
        const auto header = frameHeaderAt(bytes.subspan(offset));
        if (!header || !sameStream(*header, first) || header->length > bytes.size() - offset)
            break;
        ++count;
        offset += header->length;
    }
    return count;
}

} // namespace

std::optional<FrameHeader> frameHeaderAt(std::span<const std::byte> bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const auto h = qFromBigEndian<std::uint32_t>(bytes.data());
    if ((h & 0xffe00000u) != 0xffe00000u)
        return std::nullopt;
    const unsigned versionBits = (h >> 19) & 3, layerBits = (h >> 17) & 3, bitrateIndex = (h >> 12) & 15,
                   rateIndex = (h >> 10) & 3, padding = (h >> 9) & 1, emphasis = h & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        emphasis == 2)
        return std::nullopt;
    FrameHeader f;
    f.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    f.layer = 4 - static_cast<int>(layerBits);
    f.bitrate = f.version == 10 ? kBitratesV1[f.layer - 1][bitrateIndex] : kBitratesV2[f.layer - 1][bitrateIndex];
    f.sampleRate = kSampleRatesV1[rateIndex] / (f.version == 10 ? 1 : f.version == 20 ? 2 : 4);
    const long bitsPerSecond = f.bitrate * 1000L;
    if (f.layer == 1) {
        f.samples = 384;
        f.length = static_cast<std::size_t>((12 * bitsPerSecond / f.sampleRate + padding) * 4);
    } else if (f.layer == 2 || f.version == 10) {
        f.samples = 1152;
        f.length = static_cast<std::size_t>(144 * bitsPerSecond / f.sampleRate + padding);
    } else {
        f.samples = 576;
        f.length = static_cast<std::size_t>(72 * bitsPerSecond / f.sampleRate + padding);
    }
    return f;
}

std::size_t id3v2Size(std::span<const std::byte> bytes)
{
    std::size_t offset = 0;
    // A file may carry more than one tag, one after the other.
    while (bytes.size() - offset >= 10 && at(bytes, offset) == 'I' && at(bytes, offset + 1) == 'D' &&
           at(bytes, offset + 2) == '3' && at(bytes, offset + 3) != 0xff && at(bytes, offset + 4) != 0xff) {
        std::size_t size = 0;
        for (std::size_t i = 6; i < 10; ++i) {
            const auto b = at(bytes, offset + i);
            if (b & 0x80)  // the size is "synchsafe": 7 bits a byte
                return offset;
            size = (size << 7) | b;
        }
        const bool footer = at(bytes, offset + 5) & 0x10;
        const std::size_t tag = 10 + size + (footer ? 10 : 0);
        if (tag > bytes.size() - offset)
            return bytes.size();
        offset += tag;
    }
    return offset;
}

std::optional<Stream> findStream(std::span<const std::byte> bytes, std::size_t minimumRun)
{
    const std::size_t start = id3v2Size(bytes);
    for (std::size_t offset = start; offset + 4 <= bytes.size(); ++offset) {
        if (at(bytes, offset) != 0xff)
            continue;
        const auto first = frameHeaderAt(bytes.subspan(offset));
        if (!first || runFrom(bytes, offset, *first, minimumRun) < minimumRun)
            continue;
        Stream s;
        s.firstFrame = offset;
        s.first = *first;
        double samples = 0, bits = 0;
        std::size_t position = offset;
        while (position < bytes.size()) {
            const auto header = frameHeaderAt(bytes.subspan(position));
            if (!header || !sameStream(*header, *first) || header->length > bytes.size() - position)
                break;
            ++s.frames;
            samples += header->samples;
            bits += 8.0 * static_cast<double>(header->length);
            if (header->bitrate != first->bitrate)
                s.constantBitrate = false;
            position += header->length;
        }
        s.seconds = samples / first->sampleRate;
        s.averageBitrate = s.seconds > 0 ? bits / s.seconds / 1000 : 0;
        return s;
    }
    return std::nullopt;
}

} // namespace brand::mpeg
