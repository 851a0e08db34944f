#include "JpegImage.h"

#include "Bytes.h"
#include "JpegDecoder.h"

#include <QByteArray>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace core {

struct JpegImage::Data {
    QByteArray bytes;
    jpeg::HeaderFacts facts;

    // The outcome of the one decode: the pixels, or libjpeg's error code.
    mutable bool decoded = false;
    // Has a meaning only once decoded is true; 0 then says that pixels holds the picture.
    mutable int error = 0;
    mutable QImage pixels;
};

namespace {

[[noreturn]] void throwJpegError(int code)
{
    throw JpegError(QStringLiteral("JPEG error #%1").arg(code));
}

// Decodes into *pixels; returns 0 or libjpeg's error code.
int decodePixels(const QByteArray &bytes, const jpeg::HeaderFacts &facts, QImage *pixels)
{
    QImage image;
    jpeg::PixelBuffer buffer;
    // Without bytes there is no header to size the picture by; the decoder
    // then reports the empty input.
    if (!bytes.isEmpty()) {
        image = QImage(facts.width, facts.height,
                       facts.grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (image.isNull())
            return JERR_OUT_OF_MEMORY;
        buffer = {image.bits(), image.bytesPerLine(), facts.width, facts.height,
                  facts.grayscale ? 1 : 3};
    }
    const int code = jpeg::decode(bytesOf(bytes), &buffer);
    if (code == 0)
        *pixels = std::move(image);
    return code;
}

} // namespace

JpegImage::JpegImage() = default;

JpegImage JpegImage::load(std::span<const std::byte> bytes)
{
    auto data = std::make_shared<Data>();
    data->bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
    if (!data->bytes.isEmpty()) {
        if (const int code = jpeg::readHeader(bytesOf(data->bytes), &data->facts))
            throwJpegError(code);
    }
    JpegImage image;
    image.data_ = std::move(data);
    return image;
}

bool JpegImage::empty() const { return !data_ || data_->bytes.isEmpty(); }
int JpegImage::width() const { return data_ ? data_->facts.width : 0; }
int JpegImage::height() const { return data_ ? data_->facts.height : 0; }
bool JpegImage::grayscale() const { return data_ && data_->facts.grayscale; }
bool JpegImage::progressive() const { return data_ && data_->facts.progressive; }

QImage JpegImage::image() const
{
    // A default-made picture has no block to remember an outcome in, so each call asks the decoder
    // again for its code for empty input.
    if (!data_) {
        QImage none;
        throwJpegError(decodePixels(QByteArray(), jpeg::HeaderFacts(), &none));
    }
    const Data &data = *data_;
    // A failure is remembered like a success, so a damaged stream is decoded once and then throws
    // the stored code.
    if (!data.decoded) {
        data.error = decodePixels(data.bytes, data.facts, &data.pixels);
        data.decoded = true;
    }
    if (data.error != 0)
        throwJpegError(data.error);
    return data.pixels;
}

bool JpegImage::shares(const JpegImage &other) const
{
    // Without the null test, two pictures that hold no data would count as sharing.
    return data_ != nullptr && data_ == other.data_;
}

qsizetype JpegImage::byteCount() const { return data_ ? data_->bytes.size() : 0; }

} // namespace core
