// File names as bytes through QString and back: core::decodeFileName and
// encodeFileName, and the core file functions that take names through them.
#include "core/FileNameEncoding.h"
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/ReplacedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

using core::decodeFileName;
using core::encodeFileName;

namespace {

// Builds the text one code unit at a time, so lone surrogates go in exactly as given.
QString units(std::initializer_list<char16_t> codeUnits)
{
    QString text;
    for (const char16_t u : codeUnits)
        text += QChar(u);
    return text;
}

// The code units of a text, for a failure message.
std::string shown(const QString &text)
{
    std::string out;
    for (const QChar c : text) {
        // Four hex digits, a space and the closing NUL take six of the eight bytes.
        char unit[8];
        std::snprintf(unit, sizeof unit, "%04x ", unsigned(c.unicode()));
        out += unit;
    }
    return out;
}

TEST(FileNameEncoding, DecodesUtf8AndEscapesEveryOtherByte)
{
    // A byte that is not part of valid UTF-8 becomes the lone low surrogate 0xdc00 plus its value,
    // so 0xff gives 0xdcff. A bad sequence is escaped byte by byte, not as one character. Some
    // literals are split, as in "\xff" "b", because the hex escape would otherwise take the b as
    // another digit.
    const struct {
        const char *name;
        QByteArray bytes;
        QString decoded;
    } cases[] = {
        {"ASCII", "photo.jpg", QStringLiteral("photo.jpg")},
        {"two, three and four byte UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", QStringLiteral("café € 𝄞")},
        {"a byte that is never UTF-8", "a\xff" "b", units({'a', 0xdcff, 'b'})},
        {"Latin-1", "Caf\xe9.txt", units({'C', 'a', 'f', 0xdce9, '.', 't', 'x', 't'})},
        {"lone continuation bytes", "\x80\xbf", units({0xdc80, 0xdcbf})},
        // An overlong '/' must not become a folder separator.
        {"overlong two-byte form", "\xc0\xaf", units({0xdcc0, 0xdcaf})},
        {"overlong three-byte form", "\xe0\x80\xaf", units({0xdce0, 0xdc80, 0xdcaf})},
        {"overlong four-byte form", "\xf0\x82\x82\xac", units({0xdcf0, 0xdc82, 0xdc82, 0xdcac})},
        // UTF-8 of a surrogate, here of one that stands for a byte.
        {"encoded surrogate", "\xed\xb3\xbf", units({0xdced, 0xdcb3, 0xdcbf})},
        {"past U+10FFFF", "\xf4\x90\x80\x80", units({0xdcf4, 0xdc90, 0xdc80, 0xdc80})},
        {"sequence cut short by ASCII", "\xe2\x82" "a", units({0xdce2, 0xdc82, 'a'})},
        {"sequence cut short at the end", "x\xf0\x9d\x84", units({'x', 0xdcf0, 0xdc9d, 0xdc84})},
        {"UTF-8 right after a bad byte", "\xff\xc3\xa9", units({0xdcff, 0xe9})},
        {"control bytes are text", "a\nb\x1b", units({'a', '\n', 'b', 0x1b})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString decoded = decodeFileName(c.bytes);
        EXPECT_EQ(decoded, c.decoded) << shown(decoded);
        // The way back has to give the exact bytes, or the name would lead to another file.
        EXPECT_EQ(encodeFileName(decoded), c.bytes);
    }
}

TEST(FileNameEncoding, EveryByteStringOfOneAndTwoBytesComesBackAsItWas)
{
    for (int first = 0; first < 256; ++first) {
        const QByteArray one(1, char(first));
        ASSERT_EQ(encodeFileName(decodeFileName(one)), one) << first;
        // A byte of its own decodes to itself below 0x80, else to its escape.
        const QString decoded = decodeFileName(one);
        // One byte always gives one code unit: 0x41 stays 0x41, while 0xe9 becomes 0xdce9.
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded[0].unicode(), first < 0x80 ? first : 0xdc00 + first) << first;
        for (int second = 0; second < 256; ++second) {
            // The pairs include valid two-byte characters such as c3 a9 as well as pairs in which
            // one or both bytes are escaped.
            const QByteArray two = one + char(second);
            ASSERT_EQ(encodeFileName(decodeFileName(two)), two) << first << " " << second;
        }
    }
}

TEST(FileNameEncoding, TextThatStandsForNoBytesEncodesAsUtf8OrTheReplacementCharacter)
{
    // Only 0xdc80 to 0xdcff stand for bytes. 0xdc41 would stand for an ASCII byte, which is never
    // escaped, and 0xdd00 lies just past the range, so both turn into U+FFFD, written as ef bf bd.
    // Such text does not come back as it was.
    const struct {
        const char *name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"a surrogate pair", QStringLiteral("𝄞"), "\xf0\x9d\x84\x9e"},
        {"a lone high surrogate", units({'a', 0xd834, 'b'}), "a\xef\xbf\xbd" "b"},
        {"a lone high surrogate at the end", units({'a', 0xd834}), "a\xef\xbf\xbd"},
        {"a lone low surrogate below the bytes' range", units({0xdc41}), "\xef\xbf\xbd"},
        {"a lone low surrogate above the bytes' range", units({0xdd00}), "\xef\xbf\xbd"},
        {"U+FFFD itself", QString(QChar::ReplacementCharacter), "\xef\xbf\xbd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeFileName(c.text), c.bytes);
    }
}

// Whether the name, as the system has it, names anything.
bool exists(const QByteArray &path)
{
    // Asks with the raw bytes, so a mistake in the encoding under test cannot hide here. lstat
    // also finds a link whose target is gone.
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

TEST(FileNameEncoding, CoreFileFunctionsTakeTheNamesBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ff is never UTF-8 and c0 af is an overlong slash, so the folder can be reached only if each
    // of these bytes survives the trip through QString.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/sub\xff\xc0\xaf";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);

    // The current directory keeps its bytes.
    const QByteArray before = QFile::encodeName(dir.path());
    // The current directory belongs to the whole process, so the test returns to the outer folder
    // before it checks the result.
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const QString current = core::currentDirectory();
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_EQ(encodeFileName(current), folder);

    const QByteArray fileName = folder + "/mp3temp \xfe.mp3";
    const QByteArray bytes("recorded");
    {
        // The constructor writes the file. The 8 is the length of "recorded", so the closing NUL
        // is not written.
        const core::ReplacedFile written(decodeFileName(fileName), std::as_bytes(std::span(bytes.data(), 8)));
        EXPECT_TRUE(exists(fileName));
        const core::MappedFile mapped(decodeFileName(fileName));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(mapped.bytes().data()), qsizetype(mapped.bytes().size())),
                  bytes);
        // True says that the name still led to the file written here and that it was removed.
        EXPECT_TRUE(written.removeIfStillNamed());
    }
    EXPECT_FALSE(exists(fileName));
    // Nothing was made under a name that lost the bytes.
    EXPECT_EQ(::rmdir(folder.constData()), 0);
    // With the subfolder gone the outer folder must be empty; a file or folder made under a
    // wrongly converted name would remain here.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
