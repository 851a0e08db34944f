#include "core/Bytes.h"
#include "core/ResourceBundle.h"
#include "core/Resources.h"

#include "MinimalElf.h"
#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {


QByteArray sampleBundle()
{
    const QByteArray jpeg("\xff\xd8 photo"), letter("Hi\r\nthere");
    std::vector<ResourceBundle::Entry> entries = {
        {"JPEG", "MYJPEG", ResourceBundle::kLanguage, bytesOf(jpeg)},
        {"TEXT", "MYTEXT", ResourceBundle::kLanguage, bytesOf(letter)},
        {"TEXT", "EMPTY", ResourceBundle::kLanguage, {}},
    };
    return ResourceBundle::build(entries);
}

QByteArray sampleFile() { return testsupport::minimalElf("program bytes", sampleBundle()); }

// Offsets in the minimal ELF file: the bundle follows the 64-byte header and
// the 13 program bytes.
constexpr qsizetype kBundleAt = 64 + 13;

} // namespace

TEST(ResourceBundle, RoundTripKeepsEveryEntryFoundThroughTheSectionHeaders)
{
    const QByteArray file = sampleFile();
    const auto parsed = ResourceBundle::parse(bytesOf(file));
    ASSERT_TRUE(parsed.present);
    ASSERT_TRUE(parsed.section);
    EXPECT_EQ(parsed.section->offset, std::uint64_t(kBundleAt));
    EXPECT_EQ(parsed.section->size, std::uint64_t(sampleBundle().size()));
    ASSERT_EQ(parsed.entries.size(), 3u);
    EXPECT_EQ(parsed.entries[1].type, "TEXT");
    EXPECT_EQ(parsed.entries[1].name, "MYTEXT");
    EXPECT_EQ(parsed.entries[1].language, 1054);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(parsed.entries[1].data.data()), 9), QByteArray("Hi\r\nthere"));
    EXPECT_TRUE(parsed.entries[2].data.empty());
}

TEST(ResourceBundle, FilesWithoutABundleInTheSection)
{
    // Not ELF; ELF without the section; the linker's one-byte placeholder;
    // the older form, a bundle after the ELF data.
    const QByteArray plain(100, 'x');
    const QByteArray otherSection = testsupport::minimalElf("program", sampleBundle(), ".data_of_another");
    const QByteArray placeholder = testsupport::minimalElf("program", QByteArray(1, '\0'));
    QByteArray oldForm = testsupport::minimalElf("program", {}, ".comment") + sampleBundle();
    oldForm[oldForm.size() - 48 + 8] = 1;  // version 1
    for (const auto &[what, file] : {std::pair{"plain", plain}, std::pair{"other section", otherSection},
                                     std::pair{"placeholder", placeholder}, std::pair{"old form", oldForm}}) {
        const auto parsed = ResourceBundle::parse(bytesOf(file));
        EXPECT_FALSE(parsed.present) << what;
        EXPECT_TRUE(parsed.entries.empty()) << what;
        EXPECT_EQ(parsed.section.has_value(), std::string(what) == "placeholder") << what;
        EXPECT_EQ(parsed.oldTrailer, std::string(what) == "old form") << what;
    }
}

TEST(ResourceBundle, DamageIsReportedNotRead)
{
    const QByteArray good = sampleFile();
    const qsizetype trailer = kBundleAt + sampleBundle().size() - qsizetype(ResourceBundle::kTrailerSize);
    const qsizetype headers = good.size() - 3 * 64, bundleHeader = headers + 64;
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
        const char *phrase;
    };
    const Case cases[] = {
        {"a flipped data byte", [](QByteArray &f) { f[kBundleAt + 3] = char(f[kBundleAt + 3] ^ 0x40); }, "checksum"},
        {"a flipped directory byte", [&](QByteArray &f) { f[trailer - 3] = char(f[trailer - 3] ^ 1); }, "checksum"},
        {"an unknown version", [&](QByteArray &f) { f[trailer + 8] = 9; }, "version"},
        {"a directory size that does not fit", [&](QByteArray &f) { f[trailer + 32] = char(f[trailer + 32] + 1); }, "directory"},
        {"the file cut inside the section headers", [](QByteArray &f) { f.chop(70); }, "outside"},
        {"a section offset past the end", [&](QByteArray &f) { f[bundleHeader + 24 + 6] = 0x7f; }, "outside"},
        {"a section size past the end", [&](QByteArray &f) { f[bundleHeader + 32 + 5] = 0x7f; }, "outside"},
        {"section headers past the end", [&](QByteArray &f) { f[40 + 7] = 0x10; }, "outside"},
        {"section names past the end", [&](QByteArray &f) { f[headers + 2 * 64 + 24 + 6] = 0x10; }, "outside"},
        {"a section loaded into memory", [&](QByteArray &f) { f[bundleHeader + 8] = 2; }, "plain data"},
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
    damaged[kBundleAt + 2] = char(damaged[kBundleAt + 2] ^ 1);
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
