#pragma once

#include <cstddef>
#include <span>

// The decoding core under JpegImage: plain functions over libjpeg that
// report a fatal error as libjpeg's message code instead of an exception.
namespace core::jpeg {

// Largest picture we decode, in pixels. The bytes can come from anyone, and
// a file of a few hundred bytes may declare a picture of several gigabytes.
inline constexpr unsigned long long kMaxPixels = 100'000'000;

// Most memory libjpeg itself may take for one picture (the coefficient
// buffers of a progressive file); the pixels we write are counted apart.
inline constexpr long kMaxDecoderMemory = 1L << 30;

struct HeaderFacts {
    int width = 0;
    int height = 0;
    bool grayscale = false;   // the stream's colour space is grey-scale
    bool progressive = false; // the stream holds several scans
};

// Where decode() writes the pixels: rows of width * components bytes,
// bytesPerLine apart. components is 1 for a grey-scale stream (one grey byte
// per pixel) and 3 otherwise (R, G, B).
struct PixelBuffer {
    unsigned char *bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int width = 0;
    int height = 0;
    int components = 0;
};

// What decoding noticed on the way, for a caller that explains a failure
// (the branding tool); the program passes none.
struct DecodeNotes {
    bool cutShort = false;  // the data ends before the picture does (libjpeg fills in the rest)
    char message[200] = {}; // libjpeg's text of the fatal error, its arguments filled in
};

// Both return 0, or the message code of libjpeg's fatal error (jerror.h).
// Warnings, such as a premature end of the data, are ignored: the missing
// part of the picture is filled in. A picture of more than kMaxPixels
// fails with JERR_IMAGE_TOO_BIG.
int readHeader(std::span<const std::byte> data, HeaderFacts *facts, DecodeNotes *notes = nullptr);

// Decodes the whole picture into out, whose size must be the one
// readHeader() gave for the same bytes (else JERR_BUFFER_SIZE). With
// notes, the data is also read to its end-of-picture marker, so that a
// stream cut short after its last row counts as cut short too.
int decode(std::span<const std::byte> data, const PixelBuffer *out, DecodeNotes *notes = nullptr);

} // namespace core::jpeg
