/*
 * Builds small bundle files from a chosen mix of photograph, letter, e-mail address and recording,
 * runs the loading steps on them, and checks the result as well as what a failure leaves behind. A
 * bundle is written to a temporary folder and opened as resources; a step's thrown Error is turned
 * into its text, so a step that raises none reads as an empty string. Text goes into a memo, the
 * photograph into a picture, and the recording into a file in a start directory.
 */
#include "content/ContentSteps.h"
#include "content/SoundFile.h"
#include "core/ContentNames.h"
#include "core/TextFromResource.h"
#include "platform/Memo.h"
#include "platform/Picture.h"
#include "core/Resources.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using namespace core;
using testsupport::Content;

namespace {

// The span only borrows the array's bytes, so the array has to outlive every use of the result.
std::span<const std::byte> bytesOf(const QByteArray &a)
{
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

// A bundle file with the given content, opened as resources.
struct Bundle {
    explicit Bundle(const Content &content)
    {
        // The file has to exist before Resources opens it, hence the two steps in this order.
        testsupport::writeExecutable(dir.filePath(QStringLiteral("exe")), content);
        resources = std::make_unique<Resources>(dir.filePath(QStringLiteral("exe")));
    }
    // Declared before the resources, so it is destroyed after them and the folder outlasts its
    // reader.
    QTemporaryDir dir;
    std::unique_ptr<Resources> resources;
};

// Only Error is caught; another exception leaves the helper and fails the test. An empty result
// therefore means that the step raised no Error.
QString messageOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(TextFromResource, LineEndsBecomeCrLfAndANulEndsTheText)
{
    // A CR LF pair counts as one line end, and a lone CR or LF as one each. So "a\r\r\nb" has two
    // ends between the letters, and "\n\r" is two ends because that order is no pair. The arrays
    // with a NUL give their length, as the literal would otherwise stop there. The byte ff is not
    // valid UTF-8 and becomes U+FFFD.
    const struct {
        QByteArray stored;
        QString held;
    } cases[] = {
        {"a\r\nb", QStringLiteral("a\r\nb")},
        {"a\nb\n", QStringLiteral("a\r\nb\r\n")},
        {"a\rb\r", QStringLiteral("a\r\nb\r\n")},
        {"a\r\r\nb\n\r", QStringLiteral("a\r\n\r\nb\r\n\r\n")},
        {QByteArray("ab\0cd\n", 6), QStringLiteral("ab")},
        {QByteArray("\0x", 2), QString()},
        {"", QString()},
        {"caf\xc3\xa9 \xff", QStringLiteral("caf\u00e9 \ufffd")},
    };
    // The input is printed in hex on failure because it can hold control characters and a NUL.
    for (const auto &c : cases)
        EXPECT_EQ(core::textFromResource(bytesOf(c.stored)), c.held) << c.stored.toHex().constData();
}

TEST(TextStep, LoadsTheTextOrSaysWhichResourceIsMissing)
{
    QWidget holder;
    Memo memo(&holder, {0, 0, 100, 20});
    Bundle bundle({std::nullopt, QByteArray("line one\nline two"), std::nullopt, std::nullopt});

    content::loadTextResource(*bundle.resources, core::kLetter, memo);
    // The memo's own text has CR LF, while the edit control's plain text separates lines with LF
    // alone.
    EXPECT_EQ(memo.text(), QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("line one\nline two"));

    EXPECT_EQ(messageOf([&] { content::loadTextResource(*bundle.resources, core::kEmailAddress, memo); }),
              QStringLiteral("Resource MYEMAIL not found"));
    // The failed load came after a good one, so the earlier letter must still be there.
    EXPECT_EQ(memo.text(), QStringLiteral("line one\r\nline two"));
}

TEST(TextStep, ATextBeyondTheBoxCapacityIsRefused)
{
    QWidget holder;
    Memo memo(&holder, {0, 0, 100, 20}, QStringLiteral("design"));
    // One character over the limit, with no line ends, so that their conversion cannot change the
    // count.
    Bundle bundle({std::nullopt, QByteArray(Memo::kCapacity + 1, 'x'), std::nullopt, std::nullopt});
    EXPECT_EQ(messageOf([&] { content::loadTextResource(*bundle.resources, core::kLetter, memo); }),
              QStringLiteral("Text exceeds memo capacity"));
    EXPECT_EQ(memo.text(), QStringLiteral("design"));
}

TEST(PhotoStep, ReadsTheHeaderOnlyAndKeepsThePictureOnFailure)
{
    QWidget holder;
    Picture picture(&holder, {0, 0, 10, 10});
    const QByteArray photo = testsupport::readFile(testsupport::distributorFile(QStringLiteral("photo.jpg")));

    Bundle good({photo, std::nullopt, std::nullopt, std::nullopt});
    content::loadJpegResource(*good.resources, core::kPhotograph, picture);
    EXPECT_EQ(picture.jpeg().width(), 118);
    EXPECT_EQ(picture.jpeg().height(), 148);
    // Held on to for the check after the next failure: sharing its data proves that the picture
    // was left untouched, which an equal size would not.
    const JpegImage loaded = picture.jpeg();

    Bundle notJpeg({QByteArray("\x89PNG\r\n\x1a\n and more"), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(messageOf([&] { content::loadJpegResource(*notJpeg.resources, core::kPhotograph, picture); }),
              QStringLiteral("JPEG error #53"));
    EXPECT_TRUE(picture.jpeg().shares(loaded));

    // Thirty bytes are too few for a whole header. Only the start of the message is checked, so
    // the error number is left open.
    Bundle truncated({photo.left(30), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(messageOf([&] { content::loadJpegResource(*truncated.resources, core::kPhotograph, picture); })
                    .startsWith(QLatin1String("JPEG error #")));

    // Missing or empty: an empty picture and no message now.
    for (const auto &content : {Content{}, Content{QByteArray(), std::nullopt, std::nullopt, std::nullopt}}) {
        // In the first round the picture still holds the loaded photograph, so finding it empty
        // proves that a missing resource clears it, unlike a broken one.
        Bundle bundle(content);
        EXPECT_EQ(messageOf([&] { content::loadJpegResource(*bundle.resources, core::kPhotograph, picture); }), QString());
        EXPECT_TRUE(picture.jpeg().empty());
    }
}

class SoundStep : public ::testing::Test {
protected:
    QTemporaryDir start;
    // 5003 bytes in all: less than the older file it replaces, and more than the size limit set
    // for the short write.
    QByteArray recording = QByteArray("ID3") + QByteArray(5000, '\x5a');
    // Built from the recording, so it must stay declared after it.
    Bundle bundle{{std::nullopt, std::nullopt, std::nullopt, recording}};
    QString soundFile() const { return content::soundFilePath(start.path()); }
};

TEST_F(SoundStep, ReplacesAnOlderLargerFileWithExactlyTheRecording)
{
    // Without truncation, the old file's tail would remain after the first 5003 bytes.
    testsupport::writeFile(soundFile(), QByteArray(100000, 'o'));
    content::writeSoundFile(*bundle.resources, start.path());
    EXPECT_EQ(testsupport::readFile(soundFile()), recording);

    content::removeSoundFile(start.path());
    EXPECT_FALSE(QFile::exists(soundFile()));
    content::removeSoundFile(start.path());  // nothing there: nothing happens
}

TEST_F(SoundStep, NeverWritesThroughASymbolicLink)
{
    const QString target = start.filePath(QStringLiteral("precious.txt"));
    testsupport::writeFile(target, "keep me");
    ASSERT_TRUE(QFile::link(target, soundFile()));
    const QString message = messageOf([&] { content::writeSoundFile(*bundle.resources, start.path()); });
    EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". Too many levels of symbolic links").arg(soundFile()));
    // Opening the link's target for truncation would have emptied this file even if the write had
    // then failed.
    EXPECT_EQ(testsupport::readFile(target), QByteArray("keep me"));
}

TEST_F(SoundStep, CreateFailuresNameTheFullPathAndTheSystemText)
{
    // Failures that hold for root too: a folder of that name, a start
    // directory that is gone.
    ASSERT_TRUE(QDir(start.path()).mkdir(QStringLiteral("mp3temp.mp3")));
    EXPECT_EQ(messageOf([&] { content::writeSoundFile(*bundle.resources, start.path()); }),
              QStringLiteral("Cannot create file \"%1\". Is a directory").arg(soundFile()));

    const QString gone = start.filePath(QStringLiteral("gone"));
    EXPECT_EQ(messageOf([&] { content::writeSoundFile(*bundle.resources, gone); }),
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". No such file or directory").arg(gone));
    // The path is cleaned as a full path.
    EXPECT_EQ(messageOf([&] { content::writeSoundFile(*bundle.resources, gone + QStringLiteral("/../gone")); }),
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". No such file or directory").arg(gone));
}

TEST_F(SoundStep, AMissingRecordingLeavesAnOlderFileAlone)
{
    testsupport::writeFile(soundFile(), "older run");
    // The other three pieces are present, so the message can only be about the recording. The
    // resource must be found before the file is opened for writing, or the older file would be
    // lost.
    Bundle none({QByteArray(), QByteArray("x"), QByteArray("y"), std::nullopt});
    EXPECT_EQ(messageOf([&] { content::writeSoundFile(*none.resources, start.path()); }),
              QStringLiteral("Resource MYMP3 not found"));
    EXPECT_EQ(testsupport::readFile(soundFile()), QByteArray("older run"));
}

TEST_F(SoundStep, AWriteThatFallsShortIsAStreamWriteError)
{
    // The file size limit cuts the write short; it is set in a child process
    // so that the test process keeps its own limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Going over the limit raises SIGXFSZ, which would kill the child. Ignored, it lets the write
    // fail with an error that the step can report.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed expectation in the child would not reach the parent, so the outcome travels as
        // the exit status. Leaving by _exit skips the destructors, which would otherwise delete
        // the temporary folders that the parent still uses.
        const QString message = messageOf([&] { content::writeSoundFile(*bundle.resources, start.path()); });
        ::_exit(message == QLatin1String("Stream write error") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QFileInfo(soundFile()).size(), 1000);  // the partial file stays until the close deletes it
}
