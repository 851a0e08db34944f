#include "core/ResourceBundle.h"
#include "core/Resources.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

std::span<const std::byte> bytesOf(const QByteArray &a)
{
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

QByteArray sampleFile()
{
    const QByteArray program("program bytes");
    const QByteArray jpeg("\xff\xd8 photo"), letter("Hi\r\nthere");
    std::vector<ResourceBundle::Entry> entries = {
        {"JPEG", "MYJPEG", ResourceBundle::kLanguage, bytesOf(jpeg)},
        {"TEXT", "MYTEXT", ResourceBundle::kLanguage, bytesOf(letter)},
        {"TEXT", "EMPTY", ResourceBundle::kLanguage, {}},
    };
    return program + ResourceBundle::build(entries, program.size());
}

} // namespace

TEST(ResourceBundle, RoundTripKeepsEveryEntryAndTheExecutablePart)
{
    const QByteArray file = sampleFile();
    const auto parsed = ResourceBundle::parse(bytesOf(file));
    ASSERT_TRUE(parsed.present);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(parsed.executable.data()), qsizetype(parsed.executable.size())),
              QByteArray("program bytes"));
    ASSERT_EQ(parsed.entries.size(), 3u);
    EXPECT_EQ(parsed.entries[1].type, "TEXT");
    EXPECT_EQ(parsed.entries[1].name, "MYTEXT");
    EXPECT_EQ(parsed.entries[1].language, 1054);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(parsed.entries[1].data.data()), 9), QByteArray("Hi\r\nthere"));
    EXPECT_TRUE(parsed.entries[2].data.empty());
}

TEST(ResourceBundle, AFileWithoutTrailerHasNoBundle)
{
    const QByteArray plain(100, 'x');
    const auto parsed = ResourceBundle::parse(bytesOf(plain));
    EXPECT_FALSE(parsed.present);
    EXPECT_EQ(parsed.executable.size(), 100u);
}

TEST(ResourceBundle, DamageIsReportedNotRead)
{
    const QByteArray good = sampleFile();
    const qsizetype trailer = good.size() - qsizetype(ResourceBundle::kTrailerSize);
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
        const char *phrase;
    };
    const Case cases[] = {
        {"a flipped data byte", [](QByteArray &f) { f[16] = char(f[16] ^ 0x40); }, "checksum"},
        {"a flipped directory byte", [&](QByteArray &f) { f[trailer - 3] = char(f[trailer - 3] ^ 1); }, "checksum"},
        {"an unknown version", [&](QByteArray &f) { f[trailer + 8] = 9; }, "version"},
        {"a start past the end", [&](QByteArray &f) { f[trailer + 23] = 0x7f; }, "outside"},
        {"a directory size that does not fit", [&](QByteArray &f) { f[trailer + 32] = char(f[trailer + 32] + 1); }, "directory"},
        {"the front of the file cut off", [](QByteArray &f) { f.remove(0, 5); }, "outside"},
    };
    for (const auto &c : cases) {
        QByteArray file = good;
        c.damage(file);
        try {
            ResourceBundle::parse(bytesOf(file));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const BundleError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.phrase))) << c.what << ": " << e.what();
        }
    }
}

TEST(Resources, FindsByTypeAndNameAndReportsADamagedBundleAtEachLookUp)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exe"));
    testsupport::writeFile(path, sampleFile());
    Resources resources(path);
    ASSERT_TRUE(resources.find("TEXT", "MYTEXT"));
    EXPECT_EQ(resources.find("TEXT", "MYTEXT")->size(), 9u);
    EXPECT_FALSE(resources.find("JPEG", "MYTEXT"));  // the type is part of the key
    EXPECT_FALSE(resources.find("TEXT", "MYEMAIL"));

    QByteArray damaged = sampleFile();
    damaged[20] = char(damaged[20] ^ 1);
    testsupport::writeFile(path, damaged);
    Resources broken(path);
    EXPECT_THROW(broken.find("TEXT", "MYTEXT"), BundleError);
    try {
        broken.find("MP3", "MYMP3");
    } catch (const BundleError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("The resources of this program are damaged"))) << e.what();
    }
}

TEST(Resources, AMissingExecutableReportsInsteadOfCrashing)
{
    Resources resources(QStringLiteral("/nonexistent/zentravo"));
    EXPECT_THROW(resources.find("TEXT", "MYTEXT"), Error);
}
