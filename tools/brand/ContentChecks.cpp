#include "ContentChecks.h"

#include "MpegAudio.h"
#include "TerminalText.h"
#include "TextFacts.h"
#include "core/ContentNames.h"
#include "core/JpegDecoder.h"
#include "core/TextFromResource.h"

#include <QRegularExpression>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <optional>
#include <vector>

namespace brand {

namespace {

// Each check gives what is wrong with the bytes (nothing when they pass)
// and, through `facts`, what it found out for the description.

struct PhotoFacts {
    int width = 0, height = 0;
    bool progressive = false, grayscale = false;
};

// libjpeg's text for a message code, its arguments left out; empty for a
// code it does not know.
QString jpegMessageText(int code)
{
    // jpeg_std_error only fills in this structure, message table included, so the texts can be
    // read without setting up a decoder.
    jpeg_error_mgr manager{};
    jpeg_std_error(&manager);
    // The range is tested before the table is indexed, and an entry inside the range may still be
    // null.
    if (code < 0 || code > manager.last_jpeg_message || !manager.jpeg_message_table[code])
        return {};
    QString text = QString::fromLatin1(manager.jpeg_message_table[code]);
    // Removes printf placeholders with the blanks before them: "Unsupported JPEG data precision
    // %d" becomes "Unsupported JPEG data precision".
    static const QRegularExpression argument(QStringLiteral("\\s*%[-0-9.]*l?[a-zA-Z]"));
    return text.remove(argument).trimmed();
}

std::optional<QString> photoProblem(std::span<const std::byte> bytes, PhotoFacts *facts)
{
    namespace jpeg = core::jpeg;
    if (bytes.empty())
        return QStringLiteral("the file is empty");
    // The program's own decoding core: what it shows is what passes here.
    jpeg::HeaderFacts header;
    jpeg::DecodeNotes notes;
    int code = jpeg::readHeader(bytes, &header, &notes);
    if (code == 0) {
        const int components = header.grayscale ? 1 : 3;
        std::vector<unsigned char> pixels(std::size_t(header.width) * std::size_t(header.height) * components);
        const jpeg::PixelBuffer out{pixels.data(), std::ptrdiff_t(header.width) * components, header.width,
                                    header.height, components};
        code = jpeg::decode(bytes, &out, &notes);
    }
    if (code != 0) {
        QString text = notes.message[0] ? QString::fromLocal8Bit(notes.message) : jpegMessageText(code);
        if (code == JERR_IMAGE_TOO_BIG)
            text = QStringLiteral("the picture has more than %1 pixels").arg(jpeg::kMaxPixels);
        return QStringLiteral("it is not a JPEG picture that can be decoded (JPEG error #%1%2)")
            .arg(code)
            .arg(text.isEmpty() ? QString() : QStringLiteral(": ") + text);
    }
    if (notes.cutShort)
        return QStringLiteral("the picture data ends before the picture does (libjpeg: %1); the file is cut short")
            .arg(jpegMessageText(JWRN_JPEG_EOF));
    *facts = {header.width, header.height, header.progressive, header.grayscale};
    return std::nullopt;
}

// The caller passes the facts in, so it can go on using them without a second scan. A negative
// offset means that nothing was found.
std::optional<QString> textProblem(std::span<const std::byte> bytes, const TextFacts &t)
{
    if (bytes.empty())
        return QStringLiteral("the file is empty");
    if (t.nulAt >= 0)
        return QStringLiteral("it holds a NUL byte at offset %1, so it is not a text file").arg(t.nulAt);
    if (t.badUtf8At >= 0)
        return QStringLiteral("it is not UTF-8 text (the byte at offset %1 is not UTF-8)").arg(t.badUtf8At);
    return std::nullopt;
}

// The program's own rule, on the text as its text box would hold it.
std::optional<QString> capacityProblem(std::span<const std::byte> bytes)
{
    // Measured on the converted text and not on the bytes, because line ends count as two
    // characters and a UTF-8 character can take several bytes.
    const QString text = core::textFromResource(bytes);
    if (core::exceedsTextCapacity(text))
        return QStringLiteral("it makes a text of %1 characters (its line ends counted as CR LF), and the program's "
                              "text box takes at most %2 (the program would say \"Text exceeds memo capacity\")")
            .arg(core::textBoxLength(text))
            .arg(core::kTextCapacity);
    return std::nullopt;
}

// The address without its one optional final line break.
QString addressOf(std::span<const std::byte> bytes)
{
    QByteArray text(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return QString::fromUtf8(text);
}

bool isDomainLabel(const QString &label)
{
    // The limit of 63 is the longest label DNS allows. The test for an empty label also catches
    // doubled, leading and trailing dots in the domain, since splitting leaves an empty piece
    // there.
    if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
        return false;
    // Letters and digits are meant in the Unicode sense, so a label need not be ASCII.
    for (const QChar c : label)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            return false;
    return true;
}

std::optional<QString> addressProblem(const QString &address)
{
    static const QString specials = QStringLiteral("?&#%<>\"(),:;[]\\");
    for (const QChar c : address) {
        if (c.isSpace())
            return QStringLiteral("it contains a space");
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("it contains the control character U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        if (specials.contains(c))
            return QStringLiteral("it contains \"%1\", which an address cannot hold").arg(c);
    }
    const auto at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return QStringLiteral("it has no @");
    if (address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return QStringLiteral("it has more than one @");
    const QString local = address.left(at), domain = address.mid(at + 1);
    if (local.isEmpty())
        return QStringLiteral("it has nothing before the @");
    // The limits of mail's own rules (RFC 5321): 64 octets before the @,
    // 254 in all.
    if (local.toUtf8().size() > 64)
        return QStringLiteral("the part before the @ is longer than 64 characters");
    if (address.toUtf8().size() > 254)
        return QStringLiteral("it is longer than 254 characters");
    if (local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.')) || local.contains(QLatin1String("..")))
        return QStringLiteral("the part before the @ has a misplaced dot");
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return QStringLiteral("the domain \"%1\" has no dot (an address ends like @example.com)").arg(domain);
    for (const QString &label : labels)
        if (!isDomainLabel(label))
            return QStringLiteral("the domain \"%1\" is not a domain name").arg(domain);
    const QString &tld = labels.back();
    bool letters = tld.size() >= 2;
    for (const QChar c : tld)
        letters = letters && c.isLetter();
    if (!letters && !tld.startsWith(QLatin1String("xn--")))
        return QStringLiteral("the domain \"%1\" does not end in a top-level domain such as .com").arg(domain);
    return std::nullopt;
}

// address is filled in before its own syntax is checked, so it may hold a refused address; use it
// only when no problem is returned.
std::optional<QString> emailProblem(std::span<const std::byte> bytes, QString *address)
{
    const TextFacts t = TextFacts::of(bytes);
    if (auto problem = textProblem(bytes, t))
        return problem;
    if (auto problem = capacityProblem(bytes))
        return problem;
    // A break at the very end closes the address line and is not counted. "a\nb\n" has 2 breaks, 1
    // of them final, which leaves 1 extra and is reported as 2 lines.
    const int extraBreaks = t.lineBreaks - (t.endsWithLineBreak ? 1 : 0);
    if (extraBreaks > 0)
        return QStringLiteral("it holds %1 lines; the address must stand alone on one line").arg(extraBreaks + 1);
    *address = addressOf(bytes);
    // A file of just one line break gets this far: it is not empty and has no extra break, but
    // nothing is left once the break is taken off.
    if (address->isEmpty())
        return QStringLiteral("it holds no address");
    if (auto problem = addressProblem(*address))
        return QStringLiteral("\"%1\" is not a plain e-mail address: %2").arg(*address, *problem);
    return std::nullopt;
}

bool startsWith(std::span<const std::byte> bytes, const char *magic)
{
    // The length comes from strlen, so a magic cannot contain a NUL byte. The size is compared
    // first, which keeps memcmp inside short input.
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// The largest recording taken: about half an hour of MP3 at 256 kbit/s. The
// program writes it out at every start.
constexpr std::size_t kMaxRecordingBytes = std::size_t(64) << 20;

std::optional<QString> recordingProblem(std::span<const std::byte> bytes, mpeg::Stream *stream)
{
    if (bytes.empty())
        return QStringLiteral("the file is empty");
    // Told from its size alone, before any of it is read.
    if (bytes.size() > kMaxRecordingBytes)
        return QStringLiteral("it holds %1 bytes, more than the %2 MiB a recording may hold")
            .arg(bytes.size())
            .arg(kMaxRecordingBytes >> 20);
    // Known foreign formats are recognised before the search for frames, so the user is told what
    // the file is and how to convert it, and not merely that no frames were found.
    if (startsWith(bytes, "RIFF"))
        return QStringLiteral("it is a RIFF (WAV) file, not MPEG audio; convert it to MP3, e.g. with "
                              "\"lame recording.wav recording.mp3\"");
    if (startsWith(bytes, "OggS") || startsWith(bytes, "fLaC"))
        return QStringLiteral("it is an Ogg or FLAC file, not MPEG audio; convert it to MP3");
    const auto found = mpeg::findStream(bytes);
    if (!found)
        return QStringLiteral("it holds no MPEG audio frames (none found 3 in a row after any ID3v2 tag)");
    *stream = *found;
    return std::nullopt;
}

// Puts the parts together as "the letter PATH cannot be used: PROBLEM; FIX" and throws with the
// default exit code 1. One arg call fills all four places, so a "%3" in a path stays as it is.
[[noreturn]] void fail(const char *what, const QString &path, const QString &problem, const char *fix)
{
    throw BrandFailure(QStringLiteral("the %1 %2 cannot be used: %3; %4").arg(QLatin1String(what), terminalText(path), problem,
                                                                                QLatin1String(fix)));
}

QString describeText(const TextFacts &t)
{
    // The first arg fills %1 with the number; the second call fills the three places that remain.
    // ", UTF-8" is added only when the text goes beyond 7-bit ASCII.
    return QStringLiteral("text, %1 %2, %3%4")
        .arg(t.lines)
        .arg(t.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"), t.lineEnds(),
             t.sevenBit ? QString() : QStringLiteral(", UTF-8"));
}

QString describeStream(const mpeg::Stream &s)
{
    static const char *const layers[] = {"I", "II", "III"};
    // Versions are held as numbers, 10 for MPEG-1 and 20 for MPEG-2; whatever else comes is shown
    // as MPEG-2.5.
    const QString version = s.first.version == 10   ? QStringLiteral("MPEG-1")
                            : s.first.version == 20 ? QStringLiteral("MPEG-2")
                                                    : QStringLiteral("MPEG-2.5");
    const QString rate = s.constantBitrate ? QStringLiteral("%1 kbit/s").arg(s.first.bitrate)
                                           : QStringLiteral("VBR %1 kbit/s average").arg(qRound(s.averageBitrate));
    // Layers count from 1 and the table from 0, so layer 3 reads entry 2, "III". The length keeps
    // one decimal: 12.34 seconds show as 12.3.
    return QStringLiteral("%1 Layer %2 %3 %4 Hz, %5 s")
        .arg(version, QLatin1String(layers[s.first.layer - 1]), rate)
        .arg(s.first.sampleRate)
        .arg(s.seconds, 0, 'f', 1);
}

} // namespace

void checkPhoto(const QString &path, std::span<const std::byte> bytes)
{
    PhotoFacts facts;
    if (const auto problem = photoProblem(bytes, &facts))
        fail("photograph", path, *problem, "give a baseline or progressive JPEG picture (save it again as JPEG)");
}

void checkLetter(const QString &path, std::span<const std::byte> bytes)
{
    // The two tests are made separately, and not through letterProblem, because each failure needs
    // its own remedy.
    if (const auto problem = textProblem(bytes, TextFacts::of(bytes)))
        fail("letter", path, *problem, "save the letter as plain text in UTF-8");
    if (const auto problem = capacityProblem(bytes))
        fail("letter", path, *problem, "shorten the letter");
}

void checkEmail(const QString &path, std::span<const std::byte> bytes)
{
    QString address;
    if (const auto problem = emailProblem(bytes, &address))
        fail("e-mail address file", path, *problem,
             "write the distributor's address alone on one line, like anna@example.com");
}

void checkRecording(const QString &path, std::span<const std::byte> bytes)
{
    mpeg::Stream stream;
    if (const auto problem = recordingProblem(bytes, &stream))
        fail("recording", path, *problem, "give an MP3 recording (MPEG audio)");
}

// Applies the tests of checkLetter in the same order, but returns the problem without a path or
// remedy.
std::optional<QString> letterProblem(std::span<const std::byte> bytes)
{
    if (auto problem = textProblem(bytes, TextFacts::of(bytes)))
        return problem;
    return capacityProblem(bytes);
}

// Takes no second argument and so calls the inner overload of the same name; the address it finds
// is dropped.
std::optional<QString> emailProblem(std::span<const std::byte> bytes)
{
    QString address;
    return emailProblem(bytes, &address);
}

std::optional<QString> recordingProblem(std::span<const std::byte> bytes)
{
    mpeg::Stream stream;
    return recordingProblem(bytes, &stream);
}

// A problem becomes part of the description here and is not thrown, so one bad resource does not
// keep a caller from describing the others.
QString describeContent(const std::string &type, const std::string &name, std::span<const std::byte> bytes)
{
    const auto unusable = [](const QString &problem) { return QStringLiteral("unusable: ") + problem; };
    if (type == "JPEG") {
        PhotoFacts f;
        if (const auto problem = photoProblem(bytes, &f))
            return unusable(*problem);
        return QStringLiteral("JPEG %1 x %2 %3%4")
            .arg(f.width)
            .arg(f.height)
            .arg(f.progressive ? QStringLiteral("progressive") : QStringLiteral("baseline"),
                 f.grayscale ? QStringLiteral(", grey-scale") : QString());
    }
    // Matched by type and name ahead of the general TEXT branch, so the address is held to the
    // address rules and not just to those for text.
    if (type == core::kEmailAddress.type && name == core::kEmailAddress.name) {
        QString address;
        if (const auto problem = emailProblem(bytes, &address))
            return unusable(*problem);
        return QStringLiteral("e-mail ") + address;
    }
    if (type == "TEXT") {
        const TextFacts t = TextFacts::of(bytes);
        if (const auto problem = textProblem(bytes, t))
            return unusable(*problem);
        if (const auto problem = capacityProblem(bytes))
            return unusable(*problem);
        return describeText(t);
    }
    if (type == "MP3") {
        mpeg::Stream stream;
        if (const auto problem = recordingProblem(bytes, &stream))
            return unusable(*problem);
        return describeStream(stream);
    }
    // Content of any other type is not checked; only its size is given.
    return QStringLiteral("%1 bytes").arg(bytes.size());
}

} // namespace brand
