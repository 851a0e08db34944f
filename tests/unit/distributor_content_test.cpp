#include "core/Bytes.h"
#include "core/DistributorContent.h"
#include "core/Resources.h"
#include "core/SoundFile.h"
#include "core/TextFromResource.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace core;
using testsupport::Content;

namespace {


// A bundle file with the given content, opened as resources.
struct Bundle {
    // The slots of Content go by position: the first is the photograph, the second the letter and
    // the fourth the recording. std::nullopt leaves a resource out, while an empty QByteArray
    // stores one without bytes.
    explicit Bundle(const Content &content)
    {
        testsupport::writeExecutable(dir.filePath(QStringLiteral("exe")), content);
        resources = std::make_unique<Resources>(dir.filePath(QStringLiteral("exe")));
    }
    // Members are destroyed in reverse order, so declaring the folder first keeps the bundle file
    // in place until the resources opened from it are gone.
    QTemporaryDir dir;
    std::unique_ptr<Resources> resources;
};

// Runs the step and returns the message of the core::Error it throws, or a null QString when it
// throws none. Other exception types pass through and fail the test.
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

TEST(TextFromResource, KeepsItsLineEndsAndANulEndsTheText)
{
    // The box length can exceed the text's own length, since a lone CR or a lone LF counts as two.
    // In "a\r\r\nb\n\r" that gives a 1, CR 2, CR LF 2, b 1, LF 2 and CR 2, so 10. The entries with
    // an inner NUL pass their size, because a plain literal would be cut at it.
    const struct {
        QByteArray stored;
        QString held;
        qsizetype boxLength;  // every line end counted as CR LF
    } cases[] = {
        {"a\r\nb", QStringLiteral("a\r\nb"), 4},
        {"a\nb\n", QStringLiteral("a\nb\n"), 6},
        {"a\rb\r", QStringLiteral("a\rb\r"), 6},
        {"a\r\r\nb\n\r", QStringLiteral("a\r\r\nb\n\r"), 10},
        {QByteArray("ab\0cd\n", 6), QStringLiteral("ab"), 2},
        {QByteArray("\0x", 2), QString(), 0},
        {"", QString(), 0},
        {"caf\xc3\xa9 \xff", QStringLiteral("caf\u00e9 \ufffd"), 6},
    };
    for (const auto &c : cases) {
        const QString text = core::textFromResource(bytesOf(c.stored));
        // The hex form goes into the failure message because the stored bytes hold NULs and line
        // ends that would not print.
        EXPECT_EQ(text, c.held) << c.stored.toHex().constData();
        EXPECT_EQ(core::textBoxLength(text), c.boxLength) << c.stored.toHex().constData();
    }
}

TEST(TextStep, LoadsTheTextOrSaysWhichResourceIsMissing)
{
    DistributorContent content;
    Bundle bundle({std::nullopt, QByteArray("line one\nline two"), std::nullopt, std::nullopt});

    content.loadLetter(*bundle.resources);
    EXPECT_EQ(content.letter, QStringLiteral("line one\nline two"));

    // A value set beforehand shows that the failing load leaves the field alone instead of
    // clearing it.
    content.emailText = QStringLiteral("as it was");
    EXPECT_EQ(messageOf([&] { content.loadEmailText(*bundle.resources); }), QStringLiteral("Resource MYEMAIL not found"));
    EXPECT_EQ(content.emailText, QStringLiteral("as it was"));
    EXPECT_EQ(content.letter, QStringLiteral("line one\nline two"));
}

TEST(TextStep, ATextBeyondTheCapacityIsRefused)
{
    // The limit applies to the length in the box, not to the stored bytes. One byte under the
    // capacity and ending in a lone CR, a text comes to exactly the capacity and is taken; at the
    // capacity and ending in a lone LF, it comes to one more and is refused.
    const struct {
        qsizetype storedBytes;
        bool taken;
        QByteArray ending;
    } cases[] = {{core::kTextCapacity, true, ""},
                 {core::kTextCapacity + 1, false, ""},
                 {core::kTextCapacity, true, "\r\n"},
                 // A lone LF is two characters in the box: one over.
                 {core::kTextCapacity, false, "\n"},
                 {core::kTextCapacity - 1, true, "\r"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending.toHex().constData());
        DistributorContent content;
        content.letter = QStringLiteral("design");
        // The ending is part of storedBytes, so the filler is shortened by its size.
        const QByteArray stored = QByteArray(c.storedBytes - c.ending.size(), 'x') + c.ending;
        Bundle bundle({std::nullopt, stored, std::nullopt, std::nullopt});
        EXPECT_EQ(messageOf([&] { content.loadLetter(*bundle.resources); }),
                  c.taken ? QString() : QStringLiteral("Text exceeds memo capacity"));
        // A refused text must not be taken in part: the earlier letter stays whole.
        EXPECT_EQ(content.letter, c.taken ? QString::fromLatin1(stored) : QStringLiteral("design"));
    }
}

TEST(PhotoStep, ReadsTheHeaderOnlyAndKeepsThePictureOnFailure)
{
    DistributorContent content;
    const QByteArray photo = testsupport::readFile(testsupport::distributorFile(QStringLiteral("photo.jpg")));

    Bundle good({photo, std::nullopt, std::nullopt, std::nullopt});
    content.loadPhotograph(*good.resources);
    EXPECT_EQ(content.photograph.width(), 118);
    EXPECT_EQ(content.photograph.height(), 148);
    // A copy shares its data with the picture it came from, so shares() can tell later whether a
    // failed load put another picture in its place.
    const JpegImage loaded = content.photograph;

    Bundle notJpeg({QByteArray("\x89PNG\r\n\x1a\n and more"), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(messageOf([&] { content.loadPhotograph(*notJpeg.resources); }), QStringLiteral("JPEG error #53"));
    EXPECT_TRUE(content.photograph.shares(loaded));

    // Thirty bytes keep the start of the JPEG but not a complete header. Only the form of the
    // message is compared, as the exact code is not the point here.
    Bundle truncated({photo.left(30), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(messageOf([&] { content.loadPhotograph(*truncated.resources); }).startsWith(QLatin1String("JPEG error #")));

    // Missing or empty: an empty picture and no message now.
    for (const auto &stored : {Content{}, Content{QByteArray(), std::nullopt, std::nullopt, std::nullopt}}) {
        // Unlike a damaged photograph, one that is absent or has no bytes counts as a successful
        // load and clears the picture held so far.
        Bundle bundle(stored);
        EXPECT_EQ(messageOf([&] { content.loadPhotograph(*bundle.resources); }), QString());
        EXPECT_TRUE(content.photograph.empty());
    }
}

// Each test gets a new instance, and so an empty start folder and a bundle whose only resource is
// the recording. The bundle file lies in a folder of its own and never shows up in entries().
class SoundStep : public ::testing::Test {
protected:
    QTemporaryDir start;
    // 5003 bytes in all: shorter than the older file of 100000 bytes it replaces in one test, and
    // longer than the 1000 byte limit set in another.
    QByteArray recording = QByteArray("ID3") + QByteArray(5000, '\x5a');
    // Initialised from the recording, so it has to be declared after it.
    Bundle bundle{{std::nullopt, std::nullopt, std::nullopt, recording}};
    QString soundFile() const { return start.filePath(QStringLiteral("mp3temp.mp3")); }
    // Writes the recording as the start does.
    SoundFile written(const Resources &resources, const QString &directory) const
    {
        // Constructing a SoundFile only settles the path; write() makes the file. If write()
        // throws, the caller gets no object, and so nothing to play or remove.
        SoundFile file(directory);
        file.write(resources);
        return file;
    }
    // The start folder's entries, hidden ones included.
    QStringList entries() const
    {
        // QDir::System makes the list include FIFOs, sockets and dangling links, which the tests
        // put here. Sorting by name gives lists that compare reliably.
        return QDir(start.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }
};

TEST_F(SoundStep, ReplacesAnOlderFileWithANewOneHoldingExactlyTheRecording)
{
    // A second name for the older file shows whether it was written through.
    testsupport::writeFile(soundFile(), QByteArray(100000, 'o'));
    const QString otherName = start.filePath(QStringLiteral("older-link"));
    ASSERT_EQ(::link(QFile::encodeName(soundFile()).constData(), QFile::encodeName(otherName).constData()), 0);

    const SoundFile sound = written(*bundle.resources, start.path());
    EXPECT_EQ(sound.path(), soundFile());
    // The older file was far longer, so a write over it without truncation would leave a tail and
    // fail here.
    EXPECT_EQ(testsupport::readFile(soundFile()), recording);
    EXPECT_EQ(testsupport::readFile(otherName), QByteArray(100000, 'o'));
    // What plays does not depend on the name, so the recording stays readable after the name is
    // removed or given to another file.
    EXPECT_NE(sound.playPath(), soundFile());
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("mp3temp.mp3"), QStringLiteral("older-link")}));

    sound.remove();
    EXPECT_FALSE(QFile::exists(soundFile()));
    sound.remove();  // nothing there: nothing happens
    EXPECT_EQ(testsupport::readFile(sound.playPath()), recording);  // still open for the player

    // Never written: the name is what plays, and the end removes nothing.
    testsupport::writeFile(soundFile(), "someone else's");
    // An object that has not written has no file of its own, so its remove() must not touch
    // whatever lies under the name.
    const SoundFile unwritten(start.path());
    EXPECT_EQ(unwritten.playPath(), soundFile());
    unwritten.remove();
    EXPECT_EQ(testsupport::readFile(soundFile()), QByteArray("someone else's"));
}

TEST_F(SoundStep, AnythingButARegularFileAtTheNameIsRefusedAtOnceAndLeftAsItWas)
{
    const QString target = start.filePath(QStringLiteral("precious.txt"));
    // An ASSERT inside a lambda leaves only the lambda, not the test. If the setup fails, the
    // lstat below finds nothing under the name and stops the test there.
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(soundFile()).constData(), 0644), 0); };
    const auto socket = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed first, and the name must be strictly shorter than sun_path, so a terminating NUL
        // remains after the memcpy.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(soundFile());
        ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        // Binding creates the socket's entry in the folder, and closing the descriptor does not
        // remove it, so it stays there for the write to meet.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    };
    // Each reason is the text that has to follow the path in the message. Both symbolic link cases
    // expect the same one, so it makes no difference whether the link leads anywhere.
    const struct {
        const char *name;
        std::function<void()> make;
        const char *reason;
    } cases[] = {
        // A FIFO blocked the start for ever once its buffer was full.
        {"FIFO", fifo, "Not a regular file"},
        {"socket", socket, "Not a regular file"},
        {"folder", [&] { ASSERT_TRUE(QDir(start.path()).mkdir(QStringLiteral("mp3temp.mp3"))); },
         "Is a directory"},
        {"symbolic link", [&] {
             testsupport::writeFile(target, "keep me");
             ASSERT_TRUE(QFile::link(target, soundFile()));
         }, "Too many levels of symbolic links"},
        {"dangling symbolic link", [&] { ASSERT_TRUE(QFile::link(start.filePath(QStringLiteral("nowhere")), soundFile())); },
         "Too many levels of symbolic links"},
        // No one may write it: refused also for root, who could.
        {"read-only file", [&] {
             testsupport::writeFile(soundFile(), "read-only");
             ASSERT_TRUE(QFile::setPermissions(soundFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
         }, "Permission denied"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty folder. removeRecursively also deletes the folder
        // itself, so it has to be made again.
        ASSERT_TRUE(QDir(start.path()).removeRecursively() && QDir().mkpath(start.path()));
        c.make();
        // lstat does not follow links, so for the link cases the inode and mode compared are those
        // of the link and not of its target.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(soundFile()).constData(), &before), 0);
        const QStringList entriesBefore = entries();

        EXPECT_EQ(messageOf([&] { (void)written(*bundle.resources, start.path()); }),
                  QStringLiteral("Cannot create file \"%1\". %2").arg(soundFile(), QLatin1String(c.reason)));

        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(soundFile()).constData(), &after), 0);
        // The same inode means the entry was neither replaced by a new file nor removed and made
        // again.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(entries(), entriesBefore);  // no temporary file left
        // Only the symbolic link case creates the target. Its content shows that nothing was
        // written through the link.
        if (QFile::exists(target)) {
            EXPECT_EQ(testsupport::readFile(target), QByteArray("keep me"));
        }
    }
}

TEST_F(SoundStep, TheCloseLeavesAFileAnotherCopyPutUnderTheName)
{
    const SoundFile mine = written(*bundle.resources, start.path());
    const QByteArray others = QByteArray("ID3") + QByteArray(3000, '\x11');
    Bundle otherCopy{{std::nullopt, std::nullopt, std::nullopt, others}};
    // The second write takes over the same path, so from here on the name no longer leads to the
    // file that mine wrote.
    const SoundFile theirs = written(*otherCopy.resources, start.path());

    EXPECT_EQ(testsupport::readFile(mine.playPath()), recording);
    EXPECT_EQ(testsupport::readFile(theirs.playPath()), others);
    // Has to notice that the name now holds another file and leave it; theirs still matches the
    // name and does remove it below.
    mine.remove();
    EXPECT_EQ(testsupport::readFile(soundFile()), others);
    theirs.remove();
    EXPECT_FALSE(QFile::exists(soundFile()));
}

TEST_F(SoundStep, CreateFailuresNameTheFullPathAndTheSystemText)
{
    // Failures that hold for root too: a start directory that is gone.
    const QString gone = start.filePath(QStringLiteral("gone"));
    EXPECT_EQ(messageOf([&] { written(*bundle.resources, gone); }),
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". No such file or directory").arg(gone));
    // The path is cleaned as a full path.
    EXPECT_EQ(messageOf([&] { written(*bundle.resources, gone + QStringLiteral("/../gone")); }),
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". No such file or directory").arg(gone));
}

TEST_F(SoundStep, AMissingRecordingLeavesAnOlderFileAlone)
{
    testsupport::writeFile(soundFile(), "older run");
    // The other resources are there, the first of them empty, so the message can only come from
    // the missing recording.
    Bundle none({QByteArray(), QByteArray("x"), QByteArray("y"), std::nullopt});
    EXPECT_EQ(messageOf([&] { written(*none.resources, start.path()); }),
              QStringLiteral("Resource MYMP3 not found"));
    EXPECT_EQ(testsupport::readFile(soundFile()), QByteArray("older run"));
}

TEST_F(SoundStep, AWriteThatFallsShortIsAStreamWriteError)
{
    testsupport::writeFile(soundFile(), "older run");
    // The file size limit cuts the write short; it is set in a child process
    // so that the test process keeps its own limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so neither the test runner's cleanup nor the destructor that
    // deletes the shared start folder runs in it. With SIGXFSZ ignored, a write past the limit
    // returns an error instead of killing the process.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 1000 bytes, so the 5003 byte recording cannot be written in
        // full.
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const QString message = messageOf([&] { written(*bundle.resources, start.path()); });
        ::_exit(message == QLatin1String("Stream write error") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case its exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Nothing partial is left, under the name or beside it; an older file
    // stays as it was.
    EXPECT_EQ(testsupport::readFile(soundFile()), QByteArray("older run"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("mp3temp.mp3")});
}
