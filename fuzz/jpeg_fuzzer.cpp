// JpegImage on arbitrary bytes: the header at load(), the pixels at
// image(), the way the program reads a photograph that came with a branded
// copy. A refusal is a JpegError; anything else that escapes, any memory
// fault and any picture whose size disagrees with its header is a defect.
#include "core/JpegDecoder.h"
#include "core/JpegImage.h"

#include <cstdint>
#include <cstdlib>

using namespace core;
using namespace core;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Pictures up to this size are decoded; larger ones would only make each
// run slow (the limit of the decoder itself is jpeg::kMaxPixels).
constexpr long long kDecodeAtMost = 1 << 22;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    JpegImage picture;
    try {
        picture = JpegImage::load(std::as_bytes(std::span(data, size)));
    } catch (const JpegError &) {
        return 0;
    }
    check(picture.byteCount() == static_cast<qsizetype>(size));
    check(picture.empty() == (size == 0));
    if (!picture.empty()) {
        check(picture.width() > 0 && picture.height() > 0);
        check(static_cast<unsigned long long>(picture.width()) * picture.height() <= jpeg::kMaxPixels);
    }
    if (static_cast<long long>(picture.width()) * picture.height() > kDecodeAtMost)
        return 0;

    bool failedFirst = false;
    try {
        const QImage image = picture.image();
        check(image.width() == picture.width() && image.height() == picture.height());
        check(image.format() == (picture.grayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB888));
    } catch (const JpegError &) {
        failedFirst = true;
    }
    // The outcome is kept: a second call agrees with the first.
    bool failedSecond = false;
    try {
        picture.image();
    } catch (const JpegError &) {
        failedSecond = true;
    }
    check(failedFirst == failedSecond);
    return 0;
}
