// The start-up's messages for faults the end-to-end tests can only see as a
// box with the program's title: which boxes show, with which text, and what
// the rest of the start still did.
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "platform/Memo.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace platform;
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
    const struct {
        const char *name;
        std::function<void(Content &)> change;
        bool holdOlderSoundFile;
        QStringList errors;
        bool soundFileWritten;
    } cases[] = {
        {"no photograph", [](Content &c) { c.photo.reset(); }, false, {}, true},
        {"no recording", [](Content &c) { c.recording.reset(); }, false,
         {QStringLiteral("Resource MYMP3 not found.")}, false},
        {"no letter and no address", [](Content &c) { c.letter.reset(); c.email.reset(); }, false,
         {QStringLiteral("Resource MYTEXT not found."), QStringLiteral("Resource MYEMAIL not found.")}, true},
        // Linux has no mandatory locks: a file another program holds open and
        // locked is replaced all the same, without a message.
        {"sound file held by another program", [](Content &) {}, true, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Content content = Content::sample();
        c.change(content);
        HeldFile held;
        ProgramFixture program(content, true, true, [&](const QString &dir) {
            if (!c.holdOlderSoundFile)
                return;
            testsupport::writeFile(dir + QStringLiteral("/mp3temp.mp3"), QByteArray("an older sound file"));
            held.hold(dir + QStringLiteral("/mp3temp.mp3"));
        });

        QStringList errors;
        for (const auto &shown : MessageBox::shown()) {
            EXPECT_EQ(shown.kind, MessageBox::Kind::Error);
            EXPECT_EQ(shown.title, Application::title());
            errors << shown.text;
        }
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(program.navigated.size(), 5);
        if (c.soundFileWritten)
            EXPECT_EQ(testsupport::readFile(program.soundFile()), recording);
        else
            EXPECT_FALSE(QFile::exists(program.soundFile()));
    }
}
