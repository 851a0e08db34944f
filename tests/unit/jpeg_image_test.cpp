/*
 * Loads JPEG streams with JpegImage::load, which reads the header, and decodes them with image(),
 * which makes the pixels. The tests check that each kind of damage shows at the right one of these
 * two stages and with the right libjpeg code, which errorCode reads from the message of the thrown
 * JpegError. Some streams are fixture files, others are made from one by changing or cutting bytes
 * at offsets that segmentOffset finds. The last tests cover what copies share: the bytes, the
 * decoded pixels and a failed decode.
 */
#include "core/JpegImage.h"

#include "TestSupport.h"

#include <QColor>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

using core::JpegError;
using core::JpegImage;

namespace {

// The codes the messages show are libjpeg's own numbering.
static_assert(JERR_NO_SOI == 53, "JERR_NO_SOI");
static_assert(JERR_INPUT_EMPTY == 42, "JERR_INPUT_EMPTY");

// A missing or empty fixture is reported with its name, but the test goes on with empty bytes.
QByteArray fixture(const char *name)
{
    const QByteArray bytes = testsupport::readFile(testsupport::testData(QStringLiteral("jpeg/") + name));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

JpegImage load(const QByteArray &bytes)
{
    return JpegImage::load(std::as_bytes(std::span(bytes.constData(), bytes.size())));
}

// The code in the JpegError that call throws; -1 when it throws none.
int errorCode(const std::function<void()> &call)
{
    try {
        call();
    } catch (const JpegError &error) {
        // The pattern is anchored at both ends, so text before or after the code fails the check.
        const auto match = QRegularExpression(QStringLiteral("^JPEG error #(\\d+)$")).match(error.message());
        EXPECT_TRUE(match.hasMatch()) << error.message().toStdString();
        return match.captured(1).toInt();
    }
    return -1;
}

// Offset of the first marker segment of the given type, walking the
// segments from the start-of-image marker; -1 when there is none before
// the first scan.
qsizetype segmentOffset(const QByteArray &jpeg, unsigned char marker)
{
    // Skips the two bytes of the start-of-image marker, which has no length field.
    qsizetype at = 2;
    // A segment needs four readable bytes, two of marker and two of length. The walk also ends
    // where a marker should start but no 0xFF stands.
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto type = static_cast<unsigned char>(jpeg[at + 1]);
        if (type == marker)
            return at;
        // Compressed data follows the scan header, and it has no segment lengths to walk by. The
        // comparison with the wanted type comes first, so the scan marker itself can still be
        // found.
        if (type == 0xDA)
            break;
        // The length counts its own two bytes but not the marker's. With the length bytes 00 11,
        // that is 17, the next segment starts 19 bytes further on.
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return -1;
}

constexpr unsigned char kSof0 = 0xC0;
constexpr unsigned char kSos = 0xDA;

// High byte first, as JPEG stores its numbers: 20000 is 0x4E20 and becomes 4E 20.
void setBigEndian16(QByteArray &bytes, qsizetype at, int value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

struct Probe {
    int x, y;
    QColor colour;
};

struct GoodCase {
    const char *file;
    int width, height;
    bool grayscale, progressive;
    std::vector<Probe> probes;
};

TEST(JpegImage, ReadsHeaderAndDecodesPictures)
{
    const GoodCase cases[] = {
        {"baseline444.jpg", 48, 32, false, false, {{5, 16, QColor(255, 0, 0)}, {40, 16, QColor(0, 0, 255)}}},
        {"gray.jpg", 40, 30, true, false, {{5, 15, QColor(0x33, 0x33, 0x33)}, {35, 15, QColor(0xcc, 0xcc, 0xcc)}}},
        {"progressive.jpg", 37, 23, false, true, {{18, 3, QColor(0, 255, 0)}, {18, 20, QColor(255, 255, 0)}}},
        {"cmyk.jpg", 32, 16, false, false, {{2, 2, QColor(255, 128, 0)}, {30, 14, QColor(255, 128, 0)}}},
    };
    for (const GoodCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(c.file);
        const JpegImage jpeg = load(bytes);
        EXPECT_FALSE(jpeg.empty());
        EXPECT_EQ(jpeg.width(), c.width);
        EXPECT_EQ(jpeg.height(), c.height);
        EXPECT_EQ(jpeg.grayscale(), c.grayscale);
        EXPECT_EQ(jpeg.progressive(), c.progressive);
        EXPECT_EQ(jpeg.byteCount(), bytes.size());

        const QImage image = jpeg.image();
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
        // Grey pictures stay at one byte a pixel; all others, the CMYK one included, come out as
        // RGB.
        EXPECT_EQ(image.format(), c.grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        for (const Probe &p : c.probes) {
            const QColor got = image.pixelColor(p.x, p.y);
            // JPEG is lossy, so each channel may be off by up to 16.
            EXPECT_NEAR(got.red(), p.colour.red(), 16) << p.x << "," << p.y;
            EXPECT_NEAR(got.green(), p.colour.green(), 16) << p.x << "," << p.y;
            EXPECT_NEAR(got.blue(), p.colour.blue(), 16) << p.x << "," << p.y;
        }
    }
}

TEST(JpegImage, RefusesBadHeadersWithLibjpegCodes)
{
    const QByteArray baseline = fixture("baseline444.jpg");
    const qsizetype sof = segmentOffset(baseline, kSof0);
    ASSERT_GT(sof, 0);

    // A valid start-of-image marker gets the stream past the first check, so the failure comes
    // from what follows.
    QByteArray garbage("\xFF\xD8", 2);
    for (int i = 0; i < 200; ++i)
        garbage.append(static_cast<char>(i * 7 % 0xF0));
    QByteArray huge = baseline;
    // Counted from the marker: two bytes of marker, two of length and one of precision put the
    // height at 5 and the width at 7.
    setBigEndian16(huge, sof + 5, 20000); // height
    setBigEndian16(huge, sof + 7, 20000); // width: 400 megapixels

    const struct {
        const char *name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"PNG file", fixture("png.png"), JERR_NO_SOI},
        {"one byte", QByteArray("\xFF", 1), JERR_NO_SOI},
        {"cut before the frame header", baseline.left(sof), JERR_NO_IMAGE},
        {"garbage after start of image", garbage, JERR_NO_IMAGE},
        {"over the pixel limit", huge, JERR_IMAGE_TOO_BIG},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorCode([&] { load(c.bytes); }), c.code);
    }
}

// Loading no bytes is not an error and gives the same state as a default-constructed picture. The
// error comes only when the pixels are asked for.
TEST(JpegImage, EmptyInputLoadsButDoesNotDecode)
{
    const JpegImage loaded = load(QByteArray());
    const JpegImage none;
    for (const JpegImage &jpeg : {loaded, none}) {
        EXPECT_TRUE(jpeg.empty());
        EXPECT_EQ(jpeg.width(), 0);
        EXPECT_EQ(jpeg.height(), 0);
        EXPECT_EQ(jpeg.byteCount(), 0);
        EXPECT_EQ(errorCode([&] { jpeg.image(); }), JERR_INPUT_EMPTY);
    }
}

TEST(JpegImage, TruncatedScanStillDecodes)
{
    const QByteArray baseline = fixture("baseline444.jpg");
    const qsizetype sos = segmentOffset(baseline, kSos);
    ASSERT_GT(sos, 0);
    // With three components the scan marker and its header take 14 bytes, which leaves six bytes
    // of picture data.
    const JpegImage jpeg = load(baseline.left(sos + 20));
    EXPECT_EQ(jpeg.width(), 48);
    // The -1 means that nothing was thrown: the picture keeps its full size although most of its
    // data is gone.
    EXPECT_EQ(errorCode([&] { EXPECT_EQ(jpeg.image().size(), QSize(48, 32)); }), -1);
}

TEST(JpegImage, DecodeFailureIsKeptAndThrownAgain)
{
    // The header is sound, but the first component asks for a quantisation
    // table the stream never defines, which shows only once decoding starts.
    QByteArray bytes = fixture("baseline444.jpg");
    const qsizetype sof = segmentOffset(bytes, kSof0);
    ASSERT_GT(sof, 0);
    // Ten bytes of marker, length, precision, height, width and component count come first, then
    // the component's id at 10, its sampling factors at 11 and its table number at 12.
    bytes[sof + 12] = 3; // Tq of the first component

    const JpegImage jpeg = load(bytes);
    EXPECT_EQ(jpeg.width(), 48);
    EXPECT_EQ(errorCode([&] { jpeg.image(); }), JERR_NO_QUANT_TABLE);
    // A copy made after the failure has to report the same code as the picture it came from.
    const JpegImage copy = jpeg;
    EXPECT_EQ(errorCode([&] { copy.image(); }), JERR_NO_QUANT_TABLE);
}

TEST(JpegImage, CopiesShareDataAndTheDecodedPixels)
{
    QByteArray bytes = fixture("progressive.jpg");
    const JpegImage first = load(bytes);
    const JpegImage copy = first;
    const JpegImage other = load(bytes);
    EXPECT_TRUE(copy.shares(first));
    EXPECT_FALSE(other.shares(first));
    // Two empty pictures have no data in common, so they do not count as sharing.
    EXPECT_FALSE(JpegImage().shares(JpegImage()));

    // The picture holds its own bytes: spoiling the caller's buffer does not reach it.
    bytes.fill('\0');
    const QImage fromCopy = copy.image();
    ASSERT_FALSE(fromCopy.isNull());
    // Equal addresses prove that the pixels were decoded once for both copies. The separately
    // loaded picture has equal pixels in a buffer of its own.
    EXPECT_EQ(first.image().constBits(), fromCopy.constBits());
    EXPECT_NE(other.image().constBits(), fromCopy.constBits());
    EXPECT_EQ(other.image(), fromCopy);
}

} // namespace
