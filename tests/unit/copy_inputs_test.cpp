// The copy window's inputs without the window: the photograph turned
// upright, framed, scaled and saved; the letter's counter; the address.
#include "CopyMaker.h"
#include "CropFrame.h"
#include "EmailAddress.h"
#include "KnownPackageFile.h"
#include "LetterText.h"
#include "PhotographFrameFile.h"
#include "PreparedPhotograph.h"
#include "Refusal.h"
#include "UprightPhotograph.h"
#include "core/Bytes.h"
#include "core/JpegImage.h"
#include "core/TextFromResource.h"
#include "dialogs/DistributorDialog.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace copywindow;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, 95));
    return bytes;
}

// An APP1 segment holding an EXIF block with one entry, the orientation:
// a big-endian TIFF header, one IFD of one SHORT entry, no next IFD.
QByteArray exifOrientationSegment(int orientation)
{
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);  // TIFF header, the IFD at offset 8
    exif += QByteArray("\0\x01", 2);              // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // tag 0x0112, SHORT, count 1
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray("\0\0", 2);          // the value's padding
    exif += QByteArray("\0\0\0\0", 4);      // no next IFD
    QByteArray segment("\xff\xe1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xff);
    return segment + exif;
}

// A 40 x 20 picture, red in its top-left quarter and white elsewhere, as a
// JPEG that says it is stored turned as `orientation` says.
QByteArray orientedJpeg(int orientation)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 20, 10, Qt::red);
    const QByteArray jpeg = encoded(image, "JPEG");
    return jpeg.left(2) + exifOrientationSegment(orientation) + jpeg.mid(2);
}

bool isRed(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

Corner redCorner(const QImage &image)
{
    const int w = image.width(), h = image.height();
    if (isRed(image, w / 4, h / 4))
        return TopLeft;
    if (isRed(image, 3 * w / 4, h / 4))
        return TopRight;
    if (isRed(image, w / 4, 3 * h / 4))
        return BottomLeft;
    return BottomRight;
}

QString refusalOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Refusal &r) {
        return r.message();
    }
    return {};
}

} // namespace

TEST(UprightPhotograph, EachExifOrientationIsTurnedUpright)
{
    const struct {
        int orientation;
        QSize size;
        Corner red;
    } cases[] = {
        {1, {40, 20}, TopLeft},    {2, {40, 20}, TopRight},  {3, {40, 20}, BottomRight}, {4, {40, 20}, BottomLeft},
        {5, {20, 40}, TopLeft},    {6, {20, 40}, TopRight},  {7, {20, 40}, BottomRight}, {8, {20, 40}, BottomLeft},
    };
    for (const auto &c : cases) {
        const QImage upright = uprightPhotograph(core::bytesOf(orientedJpeg(c.orientation)));
        EXPECT_EQ(upright.size(), c.size) << "orientation " << c.orientation;
        EXPECT_EQ(redCorner(upright), c.red) << "orientation " << c.orientation;
    }
}

TEST(UprightPhotograph, RefusesWhatItCannotTakeAndNamesWhy)
{
    QImage small(8, 6, QImage::Format_RGB32);
    small.fill(Qt::green);
    EXPECT_EQ(uprightPhotograph(core::bytesOf(encoded(small, "PNG"))).size(), QSize(8, 6));

    // A JPEG header that declares 10000 x 8000 pixels: refused from the
    // header, before any decoding, with its size.
    QByteArray huge = encoded(small, "JPEG");
    const auto sof = huge.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(8000, huge.data() + sof + 5);
    qToBigEndian<quint16>(10000, huge.data() + sof + 7);
    const QString tooLarge = refusalOf([&] { uprightPhotograph(core::bytesOf(huge)); });
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("10000 × 8000"))) << qPrintable(tooLarge);

    EXPECT_TRUE(refusalOf([&] { uprightPhotograph(core::bytesOf(encoded(small, "BMP"))); }).contains("JPEG or PNG"));
    EXPECT_FALSE(refusalOf([&] { uprightPhotograph(core::bytesOf(QByteArray())); }).isEmpty());
    // Cut short in its header: no size.
    EXPECT_FALSE(refusalOf([&] { uprightPhotograph(core::bytesOf(encoded(small, "PNG").left(20))); }).isEmpty());

    // A FIFO is refused by its kind, without waiting for a writer.
    QTemporaryDir folder;
    const QString fifo = folder.filePath("photo.jpg");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(refusalOf([&] { uprightPhotograph(fifo); }).contains("FIFO"));
    EXPECT_TRUE(refusalOf([&] { uprightPhotograph(folder.path()); }).contains("folder"));

    // A file of gigabytes with a good picture at its start: refused by its
    // size (sparse, so nothing is on disk).
    const QString hugeFile = folder.filePath("huge.png");
    {
        QFile file(hugeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoded(small, "PNG"));
        ASSERT_TRUE(file.resize(qint64(3) << 30));
    }
    EXPECT_TRUE(refusalOf([&] { uprightPhotograph(hugeFile); }).contains("larger than 256 MB"));
}

// Large photographs up to the limit decode on every Qt release (Qt 6.4's
// readers allow 128 MiB a picture by default), and pictures of one bit or a
// palette a pixel keep their colours once framed and scaled.
TEST(UprightPhotograph, TakesLargePhotographsAndPicturesOfFewColours)
{
    for (const QSize size : {QSize(5000, 4000), QSize(8000, 6000)}) {
        QImage large(size, QImage::Format_RGB32);
        large.fill(QColor(30, 160, 60));
        const QByteArray jpeg = encoded(large, "JPEG");
        large = QImage();
        const QImage upright = uprightPhotograph(core::bytesOf(jpeg));
        EXPECT_EQ(upright.size(), size);
    }

    // Left half black, right half white; the frame over the whole height.
    const QSize shape = dialogs::DistributorDialog::kPhotographSize;
    for (const QImage::Format format : {QImage::Format_Indexed8, QImage::Format_Mono}) {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(0, 0, 200, 300, Qt::black);
        const QByteArray png = encoded(picture.convertToFormat(format), "PNG");
        const QImage upright = uprightPhotograph(core::bytesOf(png));
        const CropFrame frame(upright.size(), shape);
        const QImage shown = core::JpegImage::load(core::bytesOf(preparedPhotograph(upright, frame.pixelRect(), shape))).image();
        EXPECT_LT(shown.pixelColor(10, shape.height() / 2).lightness(), 40) << format;
        EXPECT_GT(shown.pixelColor(shape.width() - 10, shape.height() / 2).lightness(), 215) << format;
    }
}

TEST(CropFrame, KeepsTheShapeAndStaysInsideThePicture)
{
    const QSize shape = dialogs::DistributorDialog::kPhotographSize;
    const auto expectInside = [&](const CropFrame &f, QSize picture, const char *step) {
        const QRectF r = f.rect();
        EXPECT_GE(r.left(), 0) << step;
        EXPECT_GE(r.top(), 0) << step;
        EXPECT_LE(r.right(), picture.width() + 1e-9) << step;
        EXPECT_LE(r.bottom(), picture.height() + 1e-9) << step;
        EXPECT_NEAR(r.width() * shape.height(), r.height() * shape.width(), 1e-6) << step;
        EXPECT_TRUE(QRect(QPoint(0, 0), picture).contains(f.pixelRect())) << step;
    };

    // A landscape photograph: the frame starts as tall as it, centred.
    const QSize landscape(4000, 3000);
    CropFrame frame(landscape, shape);
    EXPECT_DOUBLE_EQ(frame.rect().height(), 3000);
    EXPECT_NEAR(frame.rect().center().x(), 2000, 1e-9);
    expectInside(frame, landscape, "start");

    frame.moveBy({-10000, -10000});
    EXPECT_EQ(frame.rect().topLeft(), QPointF(0, 0));
    frame.scaleBy(0.5);
    frame.moveBy({10000, 10000});
    EXPECT_NEAR(frame.rect().right(), 4000, 1e-9);
    EXPECT_NEAR(frame.rect().bottom(), 3000, 1e-9);
    expectInside(frame, landscape, "moved to the corner");
    // Grown in the corner: it stays inside, at most as tall as the picture.
    frame.scaleBy(10);
    EXPECT_DOUBLE_EQ(frame.rect().height(), 3000);
    expectInside(frame, landscape, "grown in the corner");
    // Shrunk: no smaller than the dialog's picture.
    frame.scaleBy(0.0001);
    EXPECT_DOUBLE_EQ(frame.rect().width(), shape.width());
    expectInside(frame, landscape, "shrunk");

    // A narrow portrait photograph: the width bounds the frame. One smaller
    // than the dialog's picture: the frame is the largest that fits.
    for (const QSize picture : {QSize(300, 3000), QSize(50, 40), QSize(1, 1)}) {
        CropFrame f(picture, shape);
        f.scaleBy(0.1);
        f.moveBy({7, -3});
        expectInside(f, picture, "small or narrow");
        EXPECT_FALSE(f.pixelRect().isEmpty());
    }
}

TEST(PhotographFrameFile, ReadsBackItsFrameAndFallsBackOnAnythingElse)
{
    const QSize shape = dialogs::DistributorDialog::kPhotographSize;
    const QSize picture(800, 600);  // frames 113 to 525.6 wide fit

    // What is written is read back as the same frame, also one as large as
    // the picture, whose far edge is written rounded.
    CropFrame moved(picture, shape);
    moved.scaleBy(0.5);
    moved.moveBy({-37.25, 51.5});
    for (const CropFrame &written : {moved, CropFrame(picture, shape)}) {
        const auto read = keptPhotographFrame(photographFrameFile(written), picture, shape);
        ASSERT_TRUE(read);
        EXPECT_NEAR(read->rect().x(), written.rect().x(), 0.001);
        EXPECT_NEAR(read->rect().y(), written.rect().y(), 0.001);
        EXPECT_NEAR(read->rect().width(), written.rect().width(), 0.001);
    }

    const struct {
        const char *what;
        QByteArray bytes;
        std::optional<QRectF> frame;
    } cases[] = {
        {"good", "100 50 226\n", QRectF(100, 50, 226, 258)},
        {"good, other spacing", "\t100   50 226", QRectF(100, 50, 226, 258)},
        {"empty", "", std::nullopt},
        {"blank", " \n\n", std::nullopt},
        {"two numbers", "100 50\n", std::nullopt},
        {"four numbers", "100 50 226 258\n", std::nullopt},
        {"commas", "100,50,226\n", std::nullopt},
        {"words", "left top width\n", std::nullopt},
        {"binary", QByteArray("\x00\xff\x7f 1 2", 7), std::nullopt},
        {"too long", QByteArray(300, ' ') + "100 50 226", std::nullopt},
        {"left of the picture", "-10 0 226\n", std::nullopt},
        {"past the right edge", "600 0 226\n", std::nullopt},
        {"past the bottom", "0 400 226\n", std::nullopt},
        {"smaller than the dialog's picture", "0 0 50\n", std::nullopt},
        {"taller than the picture", "0 0 600\n", std::nullopt},
        {"not a number", "nan 0 226\n", std::nullopt},
        {"infinite", "0 0 inf\n", std::nullopt},
        {"huge", "1e308 0 226\n", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto read = keptPhotographFrame(c.bytes, picture, shape);
        ASSERT_EQ(read.has_value(), c.frame.has_value()) << c.what;
        if (!read)
            continue;
        EXPECT_NEAR(read->rect().x(), c.frame->x(), 0.001) << c.what;
        EXPECT_NEAR(read->rect().y(), c.frame->y(), 0.001) << c.what;
        EXPECT_NEAR(read->rect().width(), c.frame->width(), 0.001) << c.what;
        EXPECT_NEAR(read->rect().height(), c.frame->height(), 0.01) << c.what;
    }
    // A good line over a picture it does not fit.
    EXPECT_FALSE(keptPhotographFrame("100 50 226\n", QSize(200, 200), shape));
}

TEST(PreparedPhotograph, IsTheFramedPartAsABaselineJpegOfTheDialogsSize)
{
    // Red on the left half, blue on the right; the frame at the far left.
    QImage picture(1200, 600, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, 600, 600, Qt::red);
    const QSize size = dialogs::DistributorDialog::kPhotographSize;
    CropFrame frame(picture.size(), size);
    frame.moveBy({-1200, 0});

    const QByteArray jpeg = preparedPhotograph(picture, frame.pixelRect(), size);
    EXPECT_TRUE(jpeg.contains(QByteArray("\xff\xc0", 2)));   // baseline frame
    EXPECT_FALSE(jpeg.contains(QByteArray("\xff\xc2", 2)));  // no progressive one
    const core::JpegImage decoded = core::JpegImage::load(core::bytesOf(jpeg));
    EXPECT_FALSE(decoded.progressive());
    const QImage pixels = decoded.image();
    ASSERT_EQ(pixels.size(), size);
    EXPECT_TRUE(isRed(pixels, 10, 10));
    EXPECT_TRUE(isRed(pixels, size.width() - 10, size.height() - 10));
}

TEST(LetterText, CountsAsTheProgramAndStoresCrLf)
{
    const qsizetype capacity = core::kTextCapacity;
    const struct {
        QString typed;
        qsizetype left;
    } cases[] = {
        {QString(), capacity},
        {QStringLiteral("ab\ncd"), capacity - 6},          // a line end counts as CR LF
        {QStringLiteral("ab\r\ncd"), capacity - 6},        // pasted CR LF: the same
        {QStringLiteral("\U0001F600"), capacity - 2},      // two UTF-16 code units
        {QString(capacity, QLatin1Char('a')), 0},
        {QString(capacity + 1, QLatin1Char('a')), -1},
        {QString(capacity / 2, QLatin1Char('\n')), 0},
        {QString(capacity / 2, QLatin1Char('\n')) + QLatin1Char('x'), -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(charactersLeft(c.typed), c.left) << c.typed.size();
        // The counter and the tool agree on what is too long.
        EXPECT_EQ(letterProblem(c.typed).has_value(), c.left < 0 || c.typed.isEmpty()) << c.typed.size();
    }
    EXPECT_EQ(letterFile(QStringLiteral("Hi,\n\nthanks\r\nbye")), QByteArray("Hi,\r\n\r\nthanks\r\nbye"));
    EXPECT_EQ(typedLetter(letterFile(QStringLiteral("a\nb\n"))), QStringLiteral("a\nb\n"));
    EXPECT_TRUE(letterProblem(QString::fromUtf8("a\0b", 3)).value_or(QString()).contains("NUL"));
}

TEST(EmailAddress, IsCheckedAsTheToolChecksItAndGivesTheJoinPage)
{
    const struct {
        const char *typed;
        bool taken;
    } cases[] = {
        {"anna@example.com", true},  {"  anna.b@mail.example.org ", true}, {"", false},
        {"anna", false},             {"anna@example", false},               {"an na@example.com", false},
        {"a@b@example.com", false},  {"anna@example.com?x=1", false},       {"anna.@example.com", false},
        {"anna@-x.example", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!emailProblem(QString::fromUtf8(c.typed)).has_value(), c.taken) << c.typed;
    // Mail's limits: 64 characters before the @, 254 in all.
    const struct {
        QString typed;
        bool taken;
    } lengths[] = {
        {QString(64, QLatin1Char('a')) + QStringLiteral("@example.com"), true},
        {QString(65, QLatin1Char('a')) + QStringLiteral("@example.com"), false},
        {QString(200, QLatin1Char('a')) + QStringLiteral("@example.com"), false},
        {QStringLiteral("a@") + QStringList(4, QString(60, QLatin1Char('d'))).join('.') + QStringLiteral(".com"), true},
        {QString(64, QLatin1Char('a')) + QStringLiteral("@") + QStringList(4, QString(46, QLatin1Char('d'))).join('.') +
             QStringLiteral(".com"),
         false},
    };
    for (const auto &c : lengths)
        EXPECT_EQ(!emailProblem(c.typed).has_value(), c.taken) << c.typed.size();

    EXPECT_EQ(emailFile(QStringLiteral(" anna@example.com ")), QByteArray("anna@example.com\r\n"));
    EXPECT_EQ(joinPageAddress(QStringLiteral("https://members.test.example"), QStringLiteral("a+b@example.com")),
              QStringLiteral("https://members.test.example/member/member.php?ref=a%2Bb@example.com"));
}

TEST(CopyMaker, SaysTheToolsMessagesWithoutTerminalAdvice)
{
    const struct {
        const char *tool, *window;
    } cases[] = {
        {"x.deb is not the zentravo package (it has no control file); give the zentravo .deb file with --deb",
         "x.deb is not the zentravo package (it has no control file)."},
        {"cannot make a temporary folder: No space left on device; set TMPDIR to a writable folder",
         "cannot make a temporary folder: No space left on device."},
        {"there is no room for the new package in /home/a; free some space there, or choose another output path",
         "there is no room for the new package in /home/a; free some space there, or choose another output path."},
        {"photo.jpg is a FIFO, not a regular file", "photo.jpg is a FIFO, not a regular file."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CopyMaker::inWindowWords(QString::fromUtf8(c.tool)), QString::fromUtf8(c.window)) << c.tool;
}

TEST(KnownPackageFile, IsTheNewestPackageOfTheProgramInTheCache)
{
    QTemporaryDir cache;
    EXPECT_TRUE(knownPackageFile(cache.path()).isEmpty());
    const auto touch = [&](const char *name, int ageSeconds) {
        QFile file(cache.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    touch("zentravo_1.0.0_amd64.deb", 100);
    touch("zentravo_1.0.1_amd64.deb", 10);
    touch("zentravo-other_2.0_amd64.deb", 1);
    touch("libfoo_1.0_amd64.deb", 0);
    EXPECT_EQ(knownPackageFile(cache.path()), cache.filePath("zentravo_1.0.1_amd64.deb"));
}
