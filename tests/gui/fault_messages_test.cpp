// The start-up's messages for faults the end-to-end tests can only see as a
// box with the program's title: which boxes show, with which text, and what
// the rest of the start still did.
#include "desktop/MessageBox.h"

#include "ProgramFixture.h"
#include "core/DistributorContent.h"
#include "windows/MainWindow.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using desktop::MessageBox;
using testsupport::Content;
using testsupport::ProgramFixture;

namespace {

// An open, exclusively locked descriptor of a file, as another program
// playing it might hold.
class HeldFile {
public:
    void hold(const QString &path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
        ASSERT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~HeldFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_ = -1;
};

} // namespace

TEST(FaultMessages, EachContentFaultGivesItsOwnMessageAndTheRestStarts)
{
    const QByteArray recording = *Content::sample().recording;
    const auto unchanged = [](const QByteArray &older) {
        return [older](const QString &path) { EXPECT_EQ(testsupport::readFile(path), older); };
    };
    const auto written = [recording](const QString &path) { EXPECT_EQ(testsupport::readFile(path), recording); };
    const auto absent = [](const QString &path) { EXPECT_FALSE(QFileInfo::exists(path)); };
    const auto cannotCreate = [](const char *reason) {
        return [reason](const QString &dir) {
            return QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". %2.").arg(dir, QLatin1String(reason));
        };
    };
    const struct {
        const char *name;
        std::function<void(Content &)> change;
        std::function<void(const QString &soundFile, HeldFile &)> prepare;
        QStringList errors;
        std::function<QString(const QString &dir)> soundError;
        std::function<void(const QString &soundFile)> soundFileHolds;
        // What the program holds of the other pieces; nothing to check when empty.
        std::function<void(const core::DistributorContent &)> contentHolds = {};
    } cases[] = {
        {"no photograph", [](Content &c) { c.photo.reset(); }, {}, {}, {}, written},
        {"damaged photograph and no letter",
         [](Content &c) {
             c.photo = QByteArray("not a picture at all");
             c.letter.reset();
         },
         {}, {QStringLiteral("JPEG error #53."), QStringLiteral("Resource MYTEXT not found.")}, {}, written,
         [](const core::DistributorContent &content) {
             // The photograph stays the "no photo" picture; the address is read.
             EXPECT_FALSE(content.photograph.empty());
             EXPECT_NE(content.photograph.width(), 118);
             EXPECT_EQ(content.letter, QString());
             EXPECT_EQ(content.emailText, QStringLiteral("anna.sample@zentravo.test\r\n"));
         }},
        {"no recording", [](Content &c) { c.recording.reset(); }, {},
         {QStringLiteral("Resource MYMP3 not found.")}, {}, absent},
        {"no letter and no address", [](Content &c) { c.letter.reset(); c.email.reset(); }, {},
         {QStringLiteral("Resource MYTEXT not found."), QStringLiteral("Resource MYEMAIL not found.")}, {}, written},
        // Linux has no mandatory locks: a file another program holds open and
        // locked is replaced all the same, without a message.
        {"sound file held by another program", [](Content &) {},
         [](const QString &path, HeldFile &held) {
             testsupport::writeFile(path, QByteArray("an older sound file"));
             held.hold(path);
         },
         {}, {}, written},
        // A FIFO at the name once blocked the start for ever, before any window.
        {"FIFO at the name", [](Content &) {},
         [](const QString &path, HeldFile &) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         {}, cannotCreate("Not a regular file"),
         [](const QString &path) {
             struct stat info {};
             ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
             EXPECT_TRUE(S_ISFIFO(info.st_mode));
         }},
        {"read-only sound file", [](Content &) {},
         [](const QString &path, HeldFile &) {
             testsupport::writeFile(path, QByteArray("read-only"));
             ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
         },
         {}, cannotCreate("Permission denied"), unchanged("read-only")},
        // A folder at the name makes the create fail, for root too.
        {"folder at the name", [](Content &) {},
         [](const QString &path, HeldFile &) { ASSERT_TRUE(QDir().mkdir(path)); }, {},
         cannotCreate("Is a directory"), [](const QString &path) { EXPECT_TRUE(QFileInfo(path).isDir()); },
         [](const core::DistributorContent &content) {
             EXPECT_EQ(content.emailText, QStringLiteral("anna.sample@zentravo.test\r\n"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Content content = Content::sample();
        c.change(content);
        HeldFile held;
        ProgramFixture program(content, true, [&](const QString &dir) {
            if (c.prepare)
                c.prepare(dir + QStringLiteral("/mp3temp.mp3"), held);
        });

        QStringList errors;
        for (const auto &shown : MessageBox::shown()) {
            EXPECT_EQ(shown.kind, MessageBox::Kind::Error);
            EXPECT_EQ(shown.title, QCoreApplication::applicationName());
            errors << shown.text;
        }
        QStringList expected = c.errors;
        if (c.soundError)
            expected << c.soundError(program.startDirectory());
        EXPECT_EQ(errors, expected);
        EXPECT_EQ(program.navigated.size(), 5);
        c.soundFileHolds(program.soundFile());
        if (c.contentHolds)
            c.contentHolds(program.mainWindow().content());
    }
}
