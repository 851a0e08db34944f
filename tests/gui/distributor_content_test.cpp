/*
 * Checks how bundle resources become the distributor content: stored text turns into the letter or
 * e-mail text, a JPEG into the photograph, and a recording into a sound file in the start folder.
 * The loading steps fill a DistributorContent from a Bundle made for the case, and messageOf turns
 * a thrown Error into a string, so success and failure are compared in the same way. The sound
 * tests share the SoundStep fixture with its temporary start folder. They hold that a failed write
 * leaves the older entry untouched and that a ReplacedFile stays readable after losing its name.
 */
#include "core/Bytes.h"
#include "core/ContentNames.h"
#include "core/DistributorContent.h"
#include "core/ReplacedFile.h"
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
    // The file has to be complete on disk before Resources opens it by its path, so the opening
    // happens in the body and not in the initialiser list.
    explicit Bundle(const Content &content)
    {
        testsupport::writeExecutable(dir.filePath(QStringLiteral("exe")), content);
        resources = std::make_unique<Resources>(dir.filePath(QStringLiteral("exe")));
    }
    // Declared before resources so that it is destroyed after them: the folder is still there
    // while the opened bundle is let go.
    QTemporaryDir dir;
    std::unique_ptr<Resources> resources;
};

// Runs the step and returns the message of the Error it throws. An empty string means that no
// Error came; exceptions of other types pass through and fail the test.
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
    // Rows with a NUL inside give their length, since a plain literal would end at the NUL and
    // test nothing. In the fourth row CR, CR LF, LF and CR count as four line ends: LF followed by
    // CR is not a pair. The last row holds valid UTF-8 for one letter and a stray byte, which
    // becomes U+FFFD.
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
    for (const auto &c : cases)
        EXPECT_EQ(core::textFromResource(bytesOf(c.stored)), c.held) << c.stored.toHex().constData();
}

TEST(TextStep, LoadsTheTextOrSaysWhichResourceIsMissing)
{
    // The bundle holds a letter but no e-mail text, so one object sees a load that works and then
    // one that fails.
    DistributorContent content;
    Bundle bundle({std::nullopt, QByteArray("line one\nline two"), std::nullopt, std::nullopt});

    content.loadLetter(*bundle.resources);
    EXPECT_EQ(content.letter, QStringLiteral("line one\r\nline two"));

    // A value set beforehand shows that the failing load throws without clearing or changing the
    // field.
    content.emailText = QStringLiteral("as it was");
    EXPECT_EQ(messageOf([&] { content.loadEmailText(*bundle.resources); }), QStringLiteral("Resource MYEMAIL not found"));
    EXPECT_EQ(content.emailText, QStringLiteral("as it was"));
    EXPECT_EQ(content.letter, QStringLiteral("line one\r\nline two"));
}

TEST(TextStep, ATextBeyondTheCapacityIsRefused)
{
    // The capacity itself is still accepted; one character more is refused whole, not cut to fit.
    const struct {
        qsizetype length;
        bool taken;
    } cases[] = {{DistributorContent::kTextCapacity, true}, {DistributorContent::kTextCapacity + 1, false}};
    for (const auto &c : cases) {
        // Made anew for each row, with a letter of 6 characters. That is the 6 expected below when
        // the load is refused and the old letter stays.
        DistributorContent content;
        content.letter = QStringLiteral("design");
        Bundle bundle({std::nullopt, QByteArray(c.length, 'x'), std::nullopt, std::nullopt});
        EXPECT_EQ(messageOf([&] { content.loadLetter(*bundle.resources); }),
                  c.taken ? QString() : QStringLiteral("Text exceeds memo capacity"));
        EXPECT_EQ(content.letter.size(), c.taken ? c.length : 6);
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
    // Kept for comparison: shares() below tells whether the field still holds this very picture
    // after a failed load, which equal width and height would not prove.
    const JpegImage loaded = content.photograph;

    // These bytes open with the PNG signature, so the data is refused at its start.
    Bundle notJpeg({QByteArray("\x89PNG\r\n\x1a\n and more"), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(messageOf([&] { content.loadPhotograph(*notJpeg.resources); }), QStringLiteral("JPEG error #53"));
    EXPECT_TRUE(content.photograph.shares(loaded));

    // Begins like the real photograph but breaks off after 30 bytes. The error number is left
    // open; the prefix is enough to show that the load failed.
    Bundle truncated({photo.left(30), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(messageOf([&] { content.loadPhotograph(*truncated.resources); }).startsWith(QLatin1String("JPEG error #")));

    // Missing or empty: an empty picture and no message now.
    for (const auto &stored : {Content{}, Content{QByteArray(), std::nullopt, std::nullopt, std::nullopt}}) {
        // The first round has no photograph resource, the second has one of zero bytes. The first
        // still finds the picture kept through the failures above, so it shows that the load
        // really empties the field.
        Bundle bundle(stored);
        EXPECT_EQ(messageOf([&] { content.loadPhotograph(*bundle.resources); }), QString());
        EXPECT_TRUE(content.photograph.empty());
    }
}

// Gives each sound test its own start folder and a bundle whose single resource is a recording.
class SoundStep : public ::testing::Test {
protected:
    QTemporaryDir start;
    // 5003 bytes in all. It must stay declared above bundle, whose initialiser copies it into the
    // bundle file.
    QByteArray recording = QByteArray("ID3") + QByteArray(5000, '\x5a');
    Bundle bundle{{std::nullopt, std::nullopt, std::nullopt, recording}};
    QString soundFile() const { return core::soundFilePath(start.path()); }
    // The start folder's entries, hidden ones included.
    QStringList entries() const
    {
        // QDir::System is needed for FIFOs and sockets to be listed, and Hidden for a temporary
        // file with a leading dot. Sorting by name gives lists that can be compared directly.
        return QDir(start.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }
};

TEST_F(SoundStep, ReplacesAnOlderFileWithANewOneHoldingExactlyTheRecording)
{
    // A second name for the older file shows whether it was written through.
    testsupport::writeFile(soundFile(), QByteArray(100000, 'o'));
    // A hard link: both names lead to one file. Had the writer truncated and refilled that file,
    // the 100000 old bytes would be gone under this name too; they survive only if a new file took
    // over the name.
    const QString otherName = start.filePath(QStringLiteral("older-link"));
    ASSERT_EQ(::link(QFile::encodeName(soundFile()).constData(), QFile::encodeName(otherName).constData()), 0);

    const ReplacedFile written = core::writeSoundFile(*bundle.resources, start.path());
    EXPECT_EQ(testsupport::readFile(soundFile()), recording);
    EXPECT_EQ(testsupport::readFile(otherName), QByteArray(100000, 'o'));
    EXPECT_TRUE(written.isStillNamed());
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("mp3temp.mp3"), QStringLiteral("older-link")}));

    core::removeSoundFile(&written);
    EXPECT_FALSE(QFile::exists(soundFile()));
    core::removeSoundFile(&written);  // nothing there: nothing happens
    // A null pointer is accepted and means that there is nothing to remove.
    core::removeSoundFile(nullptr);
    EXPECT_EQ(testsupport::readFile(written.readPath()), recording);  // still open for the player
}

TEST_F(SoundStep, AnythingButARegularFileAtTheNameIsRefusedAtOnceAndLeftAsItWas)
{
    // Exists in the symbolic link row alone, because the folder is emptied before each row.
    const QString target = start.filePath(QStringLiteral("precious.txt"));
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(soundFile()).constData(), 0644), 0); };
    // Binding creates the entry in the folder, and closing the descriptor does not remove it, so a
    // socket nobody listens on stays under the name.
    const auto socket = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(soundFile());
        // Strictly less, so that at least one zero of the cleared array remains behind the copied
        // path as its end.
        ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    };
    // The reasons for the folder, the links and the read-only file are the system's own texts. The
    // one for links belongs to ELOOP, which here means that a link was met at all, not that links
    // form a loop.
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
             // The text is read again after the refusal to show that the write did not go through
             // the link.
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
        // Each row starts from an empty folder at the same path, so nothing made by the row before
        // can influence it.
        ASSERT_TRUE(QDir(start.path()).removeRecursively() && QDir().mkpath(start.path()));
        // A failed ASSERT inside make() leaves just that function; the lstat check below then
        // stops the test if the entry was not made.
        c.make();
        // lstat looks at the entry itself. stat would follow the link, and would fail for the
        // dangling one.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(soundFile()).constData(), &before), 0);
        const QStringList entriesBefore = entries();

        EXPECT_EQ(messageOf([&] { (void)core::writeSoundFile(*bundle.resources, start.path()); }),
                  QStringLiteral("Cannot create file \"%1\". %2").arg(soundFile(), QLatin1String(c.reason)));

        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(soundFile()).constData(), &after), 0);
        // The same inode means that the entry was not replaced by another; the mode covers its
        // type and its permissions.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(entries(), entriesBefore);  // no temporary file left
        if (QFile::exists(target)) {
            EXPECT_EQ(testsupport::readFile(target), QByteArray("keep me"));
        }
    }
}

TEST_F(SoundStep, TheCloseLeavesAFileAnotherCopyPutUnderTheName)
{
    // Stands for the first running copy; the write further down, into the same folder, takes the
    // name away from it.
    const ReplacedFile mine = core::writeSoundFile(*bundle.resources, start.path());
    const QByteArray others = QByteArray("ID3") + QByteArray(3000, '\x11');
    Bundle otherCopy{{std::nullopt, std::nullopt, std::nullopt, others}};
    const ReplacedFile theirs = core::writeSoundFile(*otherCopy.resources, start.path());

    // Losing the name does not lose the data: each ReplacedFile still reads its own recording
    // through readPath().
    EXPECT_FALSE(mine.isStillNamed());
    EXPECT_EQ(testsupport::readFile(mine.readPath()), recording);
    EXPECT_EQ(testsupport::readFile(theirs.readPath()), others);
    // Removal goes by file and not by name alone, so this call leaves the other copy's file in
    // place. The later call for theirs does delete it.
    core::removeSoundFile(&mine);
    EXPECT_EQ(testsupport::readFile(soundFile()), others);
    core::removeSoundFile(&theirs);
    EXPECT_FALSE(QFile::exists(soundFile()));
}

TEST_F(SoundStep, CreateFailuresNameTheFullPathAndTheSystemText)
{
    // Failures that hold for root too: a start directory that is gone.
    const QString gone = start.filePath(QStringLiteral("gone"));
    // The folder was never created, and the step does not create it. The message shows the full
    // path of the sound file, not just the folder.
    EXPECT_EQ(messageOf([&] { core::writeSoundFile(*bundle.resources, gone); }),
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". No such file or directory").arg(gone));
    // The path is cleaned as a full path.
    EXPECT_EQ(messageOf([&] { core::writeSoundFile(*bundle.resources, gone + QStringLiteral("/../gone")); }),
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". No such file or directory").arg(gone));
}

TEST_F(SoundStep, AMissingRecordingLeavesAnOlderFileAlone)
{
    testsupport::writeFile(soundFile(), "older run");
    // The recording is absent, not empty. The error names the resource, so it comes from reading
    // the bundle, before the older file is replaced.
    Bundle none({QByteArray(), QByteArray("x"), QByteArray("y"), std::nullopt});
    EXPECT_EQ(messageOf([&] { core::writeSoundFile(*none.resources, start.path()); }),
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
    // With SIGXFSZ ignored, a write beyond the limit returns an error to the caller; otherwise the
    // signal would kill the child before any message could be compared.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1000 bytes are fewer than the 5003 of the recording, so the write cannot finish.
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its exit code, 0 for the expected message. It leaves with
        // _exit, so no destructors run and the temporary folder stays for the parent to inspect.
        const QString message = messageOf([&] { core::writeSoundFile(*bundle.resources, start.path()); });
        ::_exit(message == QLatin1String("Stream write error") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal, for which the exit code would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Nothing partial is left, under the name or beside it; an older file
    // stays as it was.
    EXPECT_EQ(testsupport::readFile(soundFile()), QByteArray("older run"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("mp3temp.mp3")});
}
