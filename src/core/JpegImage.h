#pragma once

#include "Error.h"

#include <QImage>
#include <cstddef>
#include <memory>
#include <span>

namespace core {

// A JPEG stream the decoder refused; the message reads "JPEG error #<code>"
// with libjpeg's message code (jerror.h).
class JpegError : public Error {
public:
    using Error::Error;
};

// A JPEG picture: its own copy of the compressed bytes, the facts of its
// header, and the pixels once someone asks for them. A cheap value: copies
// share one immutable block, and the pixels decoded through one copy are
// there for all of them.
class JpegImage {
public:
    // No data: width and height 0.
    JpegImage();

    // Copies the bytes and reads the header. Throws JpegError when the
    // header is not a JPEG one or the picture is larger than we decode.
    // No bytes at all make a picture without data; image() then fails.
    static JpegImage load(std::span<const std::byte> bytes);

    bool empty() const;
    int width() const;
    int height() const;
    bool grayscale() const;
    bool progressive() const;

    // The pixels, Format_Grayscale8 for a grey-scale stream and
    // Format_RGB888 otherwise. Decoded at the first call and kept; a
    // damaged stream throws JpegError, at this and every later call.
    QImage image() const;

    bool shares(const JpegImage &other) const;
    qsizetype byteCount() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

} // namespace core
