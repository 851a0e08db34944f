// The branding tool as users run it: the real zentravo-brand binary on files
// in a temporary folder.
#include "MinimalElf.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "core/Bytes.h"
#include "core/ResourceBundle.h"
#include "core/TextFromResource.h"
#include "brand/PackageBranding.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using core::bytesOf;

using testsupport::readFile;
using testsupport::testData;
using testsupport::writeFile;

namespace {

// The path is fixed at build time, so the tests run this build's tool and not one found on PATH.
const QString kTool = QStringLiteral(ZENTRAVO_BINARY_DIR "/zentravo-brand");

// The exit code stays -1 when a program did not start, was ended by a signal or took too long. A
// real exit status lies between 0 and 255, so a test that expects one cannot mistake such a run
// for it.
struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// Starts the program, waits for its end and collects its output. An empty working directory means
// the test's own, and without a temporary folder the environment is passed on unchanged. A program
// still running after 60 seconds is killed as the QProcess goes out of scope, so a tool that hangs
// fails its test instead of stopping the whole run.
Outcome run(const QString &program, const QStringList &arguments, const QString &workingDirectory = {},
            const QString &temporaryFolder = {})
{
    QProcess p;
    if (!temporaryFolder.isEmpty()) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", temporaryFolder);
        p.setProcessEnvironment(environment);
    }
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start();
    // waitForFinished also fails when the program could not be started. A crash is sorted out here
    // too, because its exit code would have no meaning.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, QStringLiteral("did not finish: ") + p.errorString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

Outcome brandTool(const QStringList &arguments, const QString &workingDirectory = {})
{
    return run(kTool, arguments, workingDirectory);
}

// Runs the tool with arguments that are bytes, given to it as they are:
// QProcess would take them through QFile::encodeName, which changes the
// bytes that are not UTF-8. Its output goes to files in `logs`; TMPDIR is
// `temporaryFolder` when one is given.
Outcome brandToolWithBytes(const std::vector<QByteArray> &arguments, const QString &logs,
                           const QString &temporaryFolder = {})
{
    const QByteArray tool = QFile::encodeName(kTool);
    const QByteArray out = QFile::encodeName(logs + "/out"), err = QFile::encodeName(logs + "/err");
    // execve asks for char pointers but does not change the strings. The list only points into
    // tool and arguments, so both must stay alive until the call.
    std::vector<char *> argv{const_cast<char *>(tool.constData())};
    for (const QByteArray &a : arguments)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    // With a temporary folder given, the environment is copied without its old TMPDIR and the new
    // one is added below, so that the tool finds just one. Without a folder the copy stays empty
    // and the child gets environ itself.
    for (char **v = environ; *v; ++v)
        if (!temporaryFolder.isEmpty() && std::strncmp(*v, "TMPDIR=", 7) != 0)
            variables.emplace_back(*v);
    if (!temporaryFolder.isEmpty())
        variables.push_back("TMPDIR=" + QFile::encodeName(temporaryFolder));
    std::vector<char *> envp;
    for (QByteArray &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // The lists are complete before the fork: between it and execve the child keeps to system
    // calls such as open, dup2 and _exit, since a lock held by another thread at the fork would
    // stay locked in the child.
    const pid_t child = ::fork();
    if (child == 0) {
        // Both descriptors close on exec, while the copies dup2 makes as 1 and 2 do not. The tool
        // thus starts with its output in the files and no further descriptors from here.
        const int o = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int e = ::open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The child leaves through _exit, which runs none of the test process's exit handlers and
        // does not write out its buffered output a second time. 127 is the status a shell gives
        // for a command it could not run.
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), temporaryFolder.isEmpty() ? environ : envp.data());
        ::_exit(127);
    }
    int status = 0;
    // A tool ended by a signal has no exit status, so it is reported as -1, as in run. Unlike
    // there, the wait has no time limit.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {-1, {}, QStringLiteral("did not finish")};
    // Converting from UTF-8 replaces bytes that are not valid, so a test that looks for raw bytes
    // must read the files in the logs folder itself.
    return {WEXITSTATUS(status), QString::fromUtf8(readFile(logs + "/out")), QString::fromUtf8(readFile(logs + "/err"))};
}

// The bytes of the file with this name, as the system has it; none when it
// is no regular file.
std::optional<QByteArray> fileBytes(const QByteArray &path)
{
    // O_NOFOLLOW makes the call fail on a symbolic link, and O_NONBLOCK keeps it from waiting for
    // a writer when the name is a FIFO; the file type check below then turns the FIFO away.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    QByteArray bytes;
    char buffer[65536];
    // The 1 only lets a regular file into the loop, and -1 marks anything else. In the loop read
    // gives 0 at the end and -1 on an error, so the test for a negative n after it covers both a
    // wrong file type and a failed read. An empty file gives an empty array, not "none".
    ssize_t n = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? 1 : -1;
    while (n > 0)
        if ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
    ::close(fd);
    if (n < 0)
        return std::nullopt;
    return bytes;
}

// The names in a folder, as the system has them.
std::set<QByteArray> namesIn(const QByteArray &folder)
{
    // readdir gives names in no fixed order; the set sorts them, so two listings of a folder can
    // be compared.
    std::set<QByteArray> names;
    // The deleter closes the folder on each way out. For a folder that cannot be opened the
    // pointer is null, the deleter is not called and the result is the empty set.
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(::opendir(folder.constData()), ::closedir);
    if (!entries)
        return names;
    while (const dirent *entry = ::readdir(entries.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.insert(entry->d_name);
    return names;
}


// Gives a copy of the first entry with this type and name, and checks its language on the way.
// When there is none, the test is marked as failed but goes on with an empty array, so the
// caller's comparison reports a second failure instead of a crash.
QByteArray entryData(const core::ResourceBundle::Parsed &parsed, const char *type, const char *name)
{
    for (const auto &e : parsed.entries)
        if (e.type == type && e.name == name) {
            EXPECT_EQ(e.language, core::ResourceBundle::kLanguage) << name;
            return QByteArray(reinterpret_cast<const char *>(e.data.data()), qsizetype(e.data.size()));
        }
    ADD_FAILURE() << "no resource " << type << "/" << name;
    return {};
}

// A folder with a stand-in executable that carries a bundle (the sample
// content plus one further entry) and four good files of another distributor.
class BrandTool : public ::testing::Test {
public:
    // GoogleTest calls this before each test, and the table tests call it again for each row.
    // Giving dir a new QTemporaryDir destroys the old one, which removes the previous row's folder
    // with its files. Inputs a test has changed are set back to the good ones.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kTool)) << qPrintable(kTool);
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        // The literal is split after \x7f because the E that follows is a hex digit and would be
        // read as part of the escape.
        const QByteArray program("\x7f" "ELF stand-in program bytes\n");
        const auto sample = testsupport::Content::sample();
        extra = QByteArray("kept as it is");
        writeFile(path("zentravo"),
                  testsupport::minimalElf(program, testsupport::contentBundle(sample, {{"TEXT", "OTHER", 7, bytesOf(extra)}})));
        // Read, write and execute for the owner, read and execute for the group, nothing for
        // others: bits a newly created file would not have by itself. A copy with the same bits
        // must have been given them from the input.
        QFile::setPermissions(path("zentravo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup);
        // These contents differ from the sample ones in the executable's bundle, so finding them
        // in a copy proves that the resources were replaced.
        photo = readFile(testData(QStringLiteral("jpeg/progressive.jpg")));
        letter = QByteArray("Dear friend,\r\nthis is my letter.\r\n\r\nZed\r\n");
        email = QByteArray("zed.test@branded.test\n");
        recording = readFile(testData(QStringLiteral("audio/short.mp3")));
        // readFile gives an empty array for a file it cannot read, so missing test data is caught
        // here and not as a puzzling refusal by the tool.
        ASSERT_FALSE(photo.isEmpty());
        ASSERT_FALSE(recording.isEmpty());
        writeInputs();
    }

    QString path(const QString &name) const { return dir->filePath(name); }
    QString path(const char *name) const { return path(QString::fromUtf8(name)); }

    void writeInputs()
    {
        writeFile(path("photo.jpg"), photo);
        writeFile(path("letter.txt"), letter);
        writeFile(path("email.txt"), email);
        writeFile(path("recording.mp3"), recording);
    }

    // The input executable comes last, as the one argument without an option; packageArguments
    // counts on that place when it takes it off again.
    QStringList brandArguments(const QString &output, const QString &input) const
    {
        return {"--photo", path("photo.jpg"), "--letter", path("letter.txt"), "--email", path("email.txt"),
                "--recording", path("recording.mp3"), "-o", output, input};
    }

    std::unique_ptr<QTemporaryDir> dir;
    QByteArray photo, letter, email, recording, extra;
};

TEST_F(BrandTool, BrandedCopyDiffersOnlyInTheFourResources)
{
    const Outcome r = brandTool(brandArguments(path("zentravo-zed"), path("zentravo")));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);

    const QByteArray before = readFile(path("zentravo")), after = readFile(path("zentravo-zed"));
    const auto original = core::ResourceBundle::parse(bytesOf(before));
    const auto copy = core::ResourceBundle::parse(bytesOf(after));
    ASSERT_TRUE(copy.present);
    // Every byte of the input stays but the section header's offset and
    // size, which point at the new bundle appended after them.
    ASSERT_TRUE(original.section && copy.section);
    EXPECT_EQ(copy.section->headerOffset, original.section->headerOffset);
    EXPECT_EQ(copy.section->offset, std::uint64_t(before.size()));
    EXPECT_EQ(copy.section->offset + copy.section->size, std::uint64_t(after.size()));
    QByteArray unchanged = after.left(before.size());
    // In a 64-bit ELF section header the offset field starts at byte 24 and the size field at byte
    // 32, each 8 bytes long. These 16 bytes are put back from the input, after which the first
    // before.size() bytes must be equal.
    unchanged.replace(qsizetype(original.section->headerOffset + 24), 16,
                      before.mid(qsizetype(original.section->headerOffset + 24), 16));
    EXPECT_EQ(unchanged, before);
    EXPECT_EQ(entryData(copy, "JPEG", "MYJPEG"), photo);
    EXPECT_EQ(entryData(copy, "TEXT", "MYTEXT"), letter);  // CR LF kept
    EXPECT_EQ(entryData(copy, "TEXT", "MYEMAIL"), email);
    EXPECT_EQ(entryData(copy, "MP3", "MYMP3"), recording);
    // Four replaced resources and the one extra entry, which keeps its place behind them, its data
    // and its own language 7.
    ASSERT_EQ(copy.entries.size(), 5u);
    EXPECT_EQ(copy.entries[4].type, "TEXT");
    EXPECT_EQ(copy.entries[4].name, "OTHER");
    EXPECT_EQ(copy.entries[4].language, 7);
    EXPECT_TRUE(std::ranges::equal(copy.entries[4].data, bytesOf(extra)));
    EXPECT_EQ(QFile::permissions(path("zentravo-zed")), QFile::permissions(path("zentravo")));

    // A copy of a copy: the tool takes its own output as input.
    const Outcome again = brandTool(brandArguments(path("zentravo-zed2"), path("zentravo-zed")));
    ASSERT_EQ(again.exitCode, 0) << qPrintable(again.err);
    // Equality with the first copy also means the same length: the bundle the first run appended
    // is not carried along under the new one, so files do not grow from copy to copy.
    EXPECT_EQ(readFile(path("zentravo-zed2")), after);
    // An existing output (not the input) is replaced as a whole.
    writeFile(path("zentravo-zed2"), QByteArray(100000, 'x'));
    ASSERT_EQ(brandTool(brandArguments(path("zentravo-zed2"), path("zentravo"))).exitCode, 0);
    EXPECT_EQ(readFile(path("zentravo-zed2")), after);
}

// The program's text box takes a letter of exactly its capacity: so does
// the tool (one character more is refused with the bad inputs below).
TEST_F(BrandTool, ALetterOfExactlyTheCapacityIsTaken)
{
    // The two bytes of CR LF count towards the capacity. With the 1048576 characters that follow
    // from the message for one too many, this is 1048574 letters and the line end.
    letter = QByteArray(core::kTextCapacity - 2, 'a') + "\r\n";
    // SetUp has already written the usual letter, so the files must be written again after the
    // change.
    writeInputs();
    const Outcome r = brandTool(brandArguments(path("zentravo-zed"), path("zentravo")));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QByteArray copy = readFile(path("zentravo-zed"));
    EXPECT_EQ(entryData(core::ResourceBundle::parse(bytesOf(copy)), "TEXT", "MYTEXT"), letter);
}

TEST_F(BrandTool, ListDescribesAndExtractGivesBackTheFourFiles)
{
    ASSERT_EQ(brandTool(brandArguments(path("zentravo-zed"), path("zentravo"))).exitCode, 0);

    const Outcome list = brandTool({"--list", path("zentravo-zed")});
    ASSERT_EQ(list.exitCode, 0) << qPrintable(list.err);
    // Six lines: one in front that is not checked further, then one for each of the five entries
    // in the bundle's order. The patterns below therefore start at index 1.
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << qPrintable(list.out);
    const auto expectLine = [&](int i, const QString &pattern) {
        EXPECT_TRUE(QRegularExpression(pattern).match(lines[i]).hasMatch()) << qPrintable(lines[i]);
    };
    // The columns are type, name, language, size and a description made from the content. 1054 is
    // the language the four resources carry; the size is filled in from the bytes the test gave,
    // so only the wording is fixed here.
    expectLine(1, QStringLiteral("^JPEG +MYJPEG +1054 +%1  JPEG 37 x 23 progressive$").arg(photo.size()));
    // The four lines are the greeting, the sentence, the empty line and the name; the CR LF at the
    // very end does not open a fifth.
    expectLine(2, QStringLiteral("^TEXT +MYTEXT +1054 +%1  text, 4 lines, CR LF$").arg(letter.size()));
    expectLine(3, QStringLiteral("^TEXT +MYEMAIL +1054 +%1  e-mail zed\\.test@branded\\.test$").arg(email.size()));
    expectLine(4, QStringLiteral("^MP3 +MYMP3 +1054 +%1  MPEG-\\S+ Layer III \\d+ kbit/s \\d+ Hz, \\d+\\.\\d s$")
                      .arg(recording.size()));
    // The extra entry shows its own language, 7, and 13 bytes, the length of "kept as it is".
    expectLine(5, QStringLiteral("^TEXT +OTHER +7 +13  text, 1 line, no line break$"));

    // Neither out nor the folder in it exists yet, so the tool has to make the whole path.
    const QString out = path("out/nested");
    const Outcome extract = brandTool({"--extract", out, path("zentravo-zed")});
    ASSERT_EQ(extract.exitCode, 0) << qPrintable(extract.err);
    EXPECT_EQ(readFile(out + "/photo.jpg"), photo);
    EXPECT_EQ(readFile(out + "/letter.txt"), letter);
    EXPECT_EQ(readFile(out + "/email.txt"), email);
    EXPECT_EQ(readFile(out + "/recording.mp3"), recording);
    // Only the four known resources become files: the extra TEXT entry is listed above but not
    // extracted.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 4);
}

TEST_F(BrandTool, ListShowsControlCharactersOfNamesEscaped)
{
    // Names that would retitle the terminal window and clear the screen.
    const QByteArray data("kept");
    // 0x1b begins a terminal's control sequences, 0x07 ends the one that sets the title, and 0x9b
    // is the one-byte form of ESC and "[". The name also holds a plain backslash, to see how that
    // is shown.
    const std::string type = "TEXT\x1b]0;owned\x07", name = "X\x1b[2J\\Y\x9b";
    const std::vector<core::ResourceBundle::Entry> entries = {
        {type, name, core::ResourceBundle::kLanguage, bytesOf(data)}};
    writeFile(path("crafted"), testsupport::minimalElf("crafted", core::ResourceBundle::build(entries)));

    const Outcome list = brandTool({"--list", path("crafted")});
    ASSERT_EQ(list.exitCode, 0) << qPrintable(list.err);
    EXPECT_FALSE(list.out.contains(QChar(0x1b)));
    EXPECT_FALSE(list.out.contains(QChar(0x07)));
    EXPECT_FALSE(list.out.contains(QChar(0x9b)));
    EXPECT_TRUE(list.out.contains(QLatin1String("TEXT\\x1b]0;owned\\x07"))) << qPrintable(list.out);
    // The backslash itself is doubled. Otherwise a name that holds the four characters \x1b as
    // text would look the same as one that holds the escape byte.
    EXPECT_TRUE(list.out.contains(QLatin1String("X\\x1b[2J\\\\Y\\x9b"))) << qPrintable(list.out);
}

TEST_F(BrandTool, InitAcceptsAnExecutableWithoutBundle)
{
    // As the linker writes the program: one byte in the section, no bundle.
    const QByteArray bare = testsupport::minimalElf("no bundle yet", QByteArray(1, '\0'));
    writeFile(path("bare"), bare);
    QStringList arguments = brandArguments(path("first"), path("bare"));
    // The option goes in front of the usual arguments, so that nothing comes between another
    // option and its value.
    arguments.prepend("--init");
    const Outcome r = brandTool(arguments);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QByteArray first = readFile(path("first"));
    const auto parsed = core::ResourceBundle::parse(bytesOf(first));
    ASSERT_TRUE(parsed.present);
    // The new bundle starts right behind the input's last byte, as it does when an executable that
    // already has one is copied.
    EXPECT_EQ(parsed.section->offset, std::uint64_t(bare.size()));
    EXPECT_EQ(entryData(parsed, "MP3", "MYMP3"), recording);
    // There was no bundle to take further entries from, so the four given ones are all it holds.
    EXPECT_EQ(parsed.entries.size(), 4u);
}

TEST_F(BrandTool, HelpExplainsEveryOptionAndBadOptionsExitWith2)
{
    const Outcome help = brandTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--photo", "--letter", "--email", "--recording", "-o, --output", "--list", "--extract",
                               "--init", "--help", "strip"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    // What cannot be written (a full disk) is a failure; the control: the
    // same into /dev/null.
    for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"--list", path("zentravo")}}) {
        for (const char *device : {"/dev/full", "/dev/null"}) {
            QProcess p;
            p.setStandardOutputFile(QLatin1String(device));
            p.start(kTool, arguments);
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode() != 0, std::strcmp(device, "/dev/full") == 0)
                << qPrintable(arguments.join(' ')) << " into " << device << ": " << p.readAllStandardError().constData();
        }
    }

    for (const QStringList &arguments : {QStringList{"--bogus", path("zentravo")}, QStringList{"--photo"},
                                          QStringList{"--photo", path("photo.jpg"), path("zentravo")},
                                          QStringList{"--list", path("zentravo"), path("zentravo")}}) {
        const Outcome r = brandTool(arguments);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(arguments.join(' ')) << qPrintable(r.err);
        EXPECT_FALSE(r.err.isEmpty());
    }
}

// The first wrong argument is named; a --help before it shows the usage.
TEST_F(BrandTool, OptionsAreReadInOrder)
{
    // The files named here need not exist: the command line is judged before a file is opened. In
    // the row with "--photo" before "--list", the first takes the second as its value, which
    // leaves x as the executable and the other options of a copy missing. The short and the long
    // name of the output count as one option, so giving both is a repetition.
    const struct {
        QStringList arguments;
        int exitCode;
        const char *phrase;
    } cases[] = {
        {{"--help", "--bogus"}, 0, "Usage:"},
        {{"--bogus", "--help"}, 2, "unknown option --bogus"},
        {{"--list", "-xq", "x"}, 2, "unknown option -xq"},
        {{"--list", "x", "--photo"}, 2, "--photo needs a value"},
        {{"--photo", "--list", "x"}, 2, "making a copy needs"},  // --list is the photograph's path
        {{"--list", "a", "b"}, 2, "more than one EXECUTABLE given: a and b"},
        {{"--deb", "p.deb", "--list"}, 2, "--list, --extract and --init take an executable"},
        {{"--photo", "a.jpg", "--photo", "b.jpg", "--list", "x"}, 2, "--photo is given more than once"},
        {{"-o", "a", "--output", "b", "x"}, 2, "--output is given more than once"},
        {{"--list", "--list", "x"}, 2, "--list is given more than once"},
    };
    for (const auto &c : cases) {
        const Outcome r = brandTool(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(c.arguments.join(' ')) << qPrintable(r.err);
        // The usage goes to standard output and complaints to standard error; joining them lets
        // one check serve both kinds of row.
        EXPECT_TRUE((r.out + r.err).contains(QLatin1String(c.phrase))) << qPrintable(c.arguments.join(' '))
                                                                        << qPrintable(r.out + r.err);
    }
}

// With no arguments the tool becomes the copy window that lies beside it,
// which gets the terminal and gives the exit status; without one it says so.
TEST_F(BrandTool, WithoutArgumentsStartsTheCopyWindowBesideIt)
{
    const QString tool = path("zentravo-brand");
    // The tool looks beside its own file, so it is copied into the temporary folder, where there
    // is no copy window at first. QFile::copy takes the permissions along, so the copy can be run.
    ASSERT_TRUE(QFile::copy(kTool, tool));
    const Outcome alone = run(tool, {});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.contains(QStringLiteral("cannot start the copy window"))) << qPrintable(alone.err);
    EXPECT_TRUE(alone.err.contains(path("zentravo-copy"))) << qPrintable(alone.err);

    // This script takes the place of the window. It prints how many arguments it got, which must
    // be 0, and ends with 7, a status the tool does not give in the other tests, so seeing it
    // shows that the script's status came through.
    writeFile(path("zentravo-copy"), "#!/bin/sh\necho \"window $#\"\nexit 7\n");
    // A file made by writeFile has no execute permission, and the tool could not start it.
    ASSERT_EQ(::chmod(QFile::encodeName(path("zentravo-copy")).constData(), 0755), 0);
    const Outcome window = run(tool, {});
    EXPECT_EQ(window.exitCode, 7) << qPrintable(window.err);
    EXPECT_EQ(window.out, QStringLiteral("window 0\n"));
}

// One way to make a failing run: changes to the folder, the arguments to use
// and, when set, a command to run instead of the tool alone.
struct BadCase {
    const char *name;
    const char *expected;  // a phrase the message must hold
    // Called on a freshly set up fixture before the snapshot is taken, so what it writes belongs
    // to the state that must stay as it is. It returns the complete argument list for the tool.
    std::function<QStringList(BrandTool &)> prepare;
};

// The folder's files and their bytes, to see that a failure left nothing behind.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Looks at one level only: a subfolder appears by name with a fixed mark, so changes inside it
    // do not show. Callers that care about a subfolder check it themselves.
    QMap<QString, QByteArray> files;
    // Without QDir::System the listing would leave out FIFOs and links that point nowhere, and
    // some of the cases are about just these.
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot |
                                                         QDir::System)) {
        struct stat info {};
        ::lstat(QFile::encodeName(f.filePath()).constData(), &info);
        // lstat describes a link itself, so a link is noted by its target and not by the bytes
        // behind it. Only a regular file is read, since opening a FIFO here would wait for a
        // writer that does not come.
        files.insert(f.fileName(), S_ISLNK(info.st_mode)   ? f.symLinkTarget().toUtf8()
                                   : S_ISDIR(info.st_mode) ? QByteArray("<folder>")
                                   : S_ISREG(info.st_mode) ? readFile(f.filePath())
                                                           : QByteArray("<special>"));
    }
    return files;
}

TEST_F(BrandTool, EachBadInputFailsWithItsMessageAndWritesNothing)
{
    const auto standard = [](BrandTool &t) { return t.brandArguments(t.path("zentravo-zed"), t.path("zentravo")); };
    const auto withInput = [&](const char *file, QByteArray bytes) {
        return [=](BrandTool &t) {
            writeFile(t.path(file), bytes);
            return standard(t);
        };
    };
    // Its scan data lies between offsets 283 and 330; its header before that.
    const QByteArray jpeg = readFile(testData(QStringLiteral("jpeg/baseline444.jpg")));
    ASSERT_EQ(jpeg.size(), 332);
    QByteArray wav("RIFF\x24\x08\0\0WAVEfmt ", 16);
    wav += QByteArray(2048, '\x01');
    QByteArray damagedBundle = readFile(path("zentravo"));
    damagedBundle[100] = char(damagedBundle[100] ^ 0x20);  // inside the photograph's bytes in the bundle
    // The form of older copies: the bundle after the ELF data.
    QByteArray oldForm = testsupport::minimalElf("older copy", {}, ".comment") +
                         core::ResourceBundle::build({{"TEXT", "MYTEXT", core::ResourceBundle::kLanguage, {}}});
    oldForm[oldForm.size() - 40] = 1;

    // A FIFO no one writes to: reading it would wait for ever.
    const auto fifo = [&](const char *file, std::function<QStringList(BrandTool &)> arguments) {
        return [=](BrandTool &t) {
            QFile::remove(t.path(file));
            EXPECT_EQ(::mkfifo(QFile::encodeName(t.path(file)).constData(), 0600), 0);
            return arguments(t);
        };
    };
    const QByteArray overCapacity(core::kTextCapacity + 1, 'a');
    QByteArray lineEndsOverCapacity;
    for (qsizetype i = 0; i < core::kTextCapacity / 2; ++i)
        lineEndsOverCapacity += "a\n";  // as many bytes as the capacity, half as many more once the LFs are CR LF

    const std::vector<BadCase> cases = {
        {"FIFO as photograph", "is a FIFO, not a regular file", fifo("photo.jpg", standard)},
        {"FIFO as letter", "is a FIFO, not a regular file", fifo("letter.txt", standard)},
        {"FIFO as e-mail address file", "is a FIFO, not a regular file", fifo("email.txt", standard)},
        {"FIFO as recording", "is a FIFO, not a regular file", fifo("recording.mp3", standard)},
        {"FIFO as executable", "not a regular file",
         fifo("pipe", [](BrandTool &t) { return t.brandArguments(t.path("zentravo-zed"), t.path("pipe")); })},
        {"FIFO to list", "not a regular file",
         fifo("pipe", [](BrandTool &t) { return QStringList{"--list", t.path("pipe")}; })},
        {"FIFO to extract from", "not a regular file",
         fifo("pipe", [](BrandTool &t) { return QStringList{"--extract", t.path("out"), t.path("pipe")}; })},
        {"folder as letter", "is a folder, not a regular file",
         [&](BrandTool &t) {
             QFile::remove(t.path("letter.txt"));
             QDir(t.dir->path()).mkdir("letter.txt");
             return standard(t);
         }},
        {"letter one character over the capacity", "makes a text of 1048577 characters",
         withInput("letter.txt", overCapacity)},
        {"letter over the capacity once its line ends are CR LF", "makes a text of 1572864 characters",
         withInput("letter.txt", lineEndsOverCapacity)},
        {"PNG as photograph", "Not a JPEG file", withInput("photo.jpg", readFile(testData("jpeg/png.png")))},
        {"JPEG cut inside its header", "JPEG error #", withInput("photo.jpg", jpeg.left(150))},
        {"JPEG cut inside its picture data", "cut short", withInput("photo.jpg", jpeg.left(295))},
        // A few kilobytes whose header says 7000 x 7000: libjpeg would fill
        // in all but the first blocks, and every start would decode 49 MP.
        {"JPEG larger in its header than in its data", "cut short", withInput("photo.jpg", [&] {
             QByteArray big = jpeg;
             const auto sof = big.indexOf(QByteArray("\xff\xc0", 2));
             big[sof + 5] = char(7000 >> 8);
             big[sof + 6] = char(7000 & 0xff);
             big[sof + 7] = char(7000 >> 8);
             big[sof + 8] = char(7000 & 0xff);
             return big;
         }())},
        {"empty photograph", "photograph", withInput("photo.jpg", {})},
        {"letter with a NUL byte", "NUL byte at offset 5", withInput("letter.txt", QByteArray("Dear \0friend\n", 13))},
        {"letter in Latin-1", "not UTF-8", withInput("letter.txt", "Caf\xe9 au lait\n")},
        {"address on two lines", "holds 2 lines", withInput("email.txt", "zed@branded.test\nzed@branded.test\n")},
        {"address with a space", "contains a space", withInput("email.txt", "zed @branded.test\n")},
        {"address with ?", "contains \"?\"", withInput("email.txt", "zed?x@branded.test")},
        {"address without a domain dot", "has no dot", withInput("email.txt", "zed@localhost\n")},
        {"address without @", "has no @", withInput("email.txt", "zed.branded.test\r\n")},
        {"address with a control character", "control character", withInput("email.txt", "zed\x01@branded.test")},
        {"WAV as recording", "RIFF (WAV)", withInput("recording.mp3", wav)},
        {"empty recording", "the file is empty", withInput("recording.mp3", {})},
        // Sparse: refused from its size, none of it read.
        {"recording over 64 MiB", "more than the 64 MiB",
         [=](BrandTool &t) {
             EXPECT_TRUE(QFile::resize(t.path("recording.mp3"), (qint64(64) << 20) + 1));
             return standard(t);
         }},
        {"recording without MPEG frames", "no MPEG audio frames",
         withInput("recording.mp3", readFile(testData("audio/damaged.mp3")))},
        {"ID3 tag and no frames", "no MPEG audio frames",
         withInput("recording.mp3", QByteArray("ID3\x04\0\0\0\0\0\x05" "abcde\xff\xfb", 17))},
        {"missing letter", "cannot read the letter",
         [&](BrandTool &t) {
             QFile::remove(t.path("letter.txt"));
             return standard(t);
         }},
        {"output is the input", "is the input executable",
         [](BrandTool &t) { return t.brandArguments(t.path("zentravo"), t.path("zentravo")); }},
        {"output is the input through ./", "is the input executable",
         [](BrandTool &t) { return t.brandArguments("./zentravo", t.path("zentravo")); }},
        {"output is a symbolic link to the input", "is the input executable",
         [](BrandTool &t) {
             QFile::link(t.path("zentravo"), t.path("link"));
             return t.brandArguments(t.path("link"), t.path("zentravo"));
         }},
        // A link is refused whatever it names: a private file stays as it was,
        // and a dangling link makes no file in the folder it points into.
        {"output is a symbolic link to a private file", "is a symbolic link",
         [](BrandTool &t) {
             writeFile(t.path("private.txt"), "not to be replaced");
             QFile::setPermissions(t.path("private.txt"), QFile::ReadOwner | QFile::WriteOwner);
             QFile::link(t.path("private.txt"), t.path("link"));
             return t.brandArguments(t.path("link"), t.path("zentravo"));
         }},
        {"output is a dangling symbolic link", "is a symbolic link",
         [](BrandTool &t) {
             QFile::link(t.path("made-through-the-link"), t.path("link"));
             return t.brandArguments(t.path("link"), t.path("zentravo"));
         }},
        {"output folder is a regular file", "is not a folder",
         [](BrandTool &t) {
             writeFile(t.path("plain"), "a file, not a folder");
             return t.brandArguments(t.path("plain/zentravo-zed"), t.path("zentravo"));
         }},
        {"output folder missing", "No such file or directory",
         [](BrandTool &t) { return t.brandArguments(t.path("nowhere/zentravo-zed"), t.path("zentravo")); }},
        {"executable without bundle", "has no resource bundle",
         [](BrandTool &t) {
             writeFile(t.path("bare"), testsupport::minimalElf("no bundle", QByteArray(1, '\0')));
             return t.brandArguments(t.path("zentravo-zed"), t.path("bare"));
         }},
        {"executable without bundle section", "has no resource bundle",
         [](BrandTool &t) {
             writeFile(t.path("bare"), QByteArray("\x7f" "ELF no sections\n"));
             return t.brandArguments(t.path("zentravo-zed"), t.path("bare"));
         }},
        {"executable branded in the older form", "older zentravo-brand",
         [&](BrandTool &t) {
             writeFile(t.path("old"), oldForm);
             return t.brandArguments(t.path("zentravo-zed"), t.path("old"));
         }},
        {"executable with a damaged bundle", "checksum does not match",
         [&](BrandTool &t) {
             writeFile(t.path("damaged"), damagedBundle);
             return t.brandArguments(t.path("zentravo-zed"), t.path("damaged"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case: the same good inputs, then the one change.
        SetUp();
        const QStringList arguments = c.prepare(*this);
        const auto before = snapshot(dir->path());
        const Outcome r = brandTool(arguments, dir->path());
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expected))) << qPrintable(r.err);
        EXPECT_EQ(snapshot(dir->path()), before) << "files were written or changed";
    }
}

// Root may write into a folder whatever its permission bits say; a read-only
// bind mount in a private mount namespace (unshare -m) holds for root too.
TEST_F(BrandTool, ReadOnlyOutputFolderFailsAndWritesNothing)
{
    QDir(dir->path()).mkdir("readonly");
    const QString folder = path("readonly");
    // A trial run: the command gives 0 only if the mount worked and touch then failed in the
    // folder. If unshare is not permitted, or the folder can still be written to, the test is
    // skipped, since a failure of the tool would then prove nothing.
    if (run("unshare", {"-m", "sh", "-c", "mount --bind -o ro \"$1\" \"$1\" && ! touch \"$1/probe\"", "sh", folder})
            .exitCode != 0)
        GTEST_SKIP() << "no read-only bind mount in a private mount namespace here (needs unshare -m as root)";
    QStringList arguments = brandArguments(folder + "/zentravo-zed", path("zentravo"));
    arguments.prepend(kTool);
    // The trial's mount went away with its namespace, so it is made again here. For the shell,
    // "sh" is $0 and the folder $1; after shift the remaining arguments are the tool and its own,
    // and exec puts the tool in the shell's place so that its exit status comes back.
    const Outcome r = run("unshare", QStringList{"-m", "sh", "-c", "mount --bind -o ro \"$1\" \"$1\" && shift && exec \"$@\"",
                                             "sh", folder} +
                                     arguments);
    EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QLatin1String("is not writable"))) << qPrintable(r.err);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(BrandTool, ListAndExtractRefuseExecutablesWithoutAGoodBundle)
{
    writeFile(path("bare"), QByteArray("\x7f" "ELF no bundle\n"));
    QByteArray damaged = readFile(path("zentravo"));
    const auto section = core::ResourceBundle::parse(bytesOf(damaged)).section;
    ASSERT_TRUE(section);
    // Here the stored checksum is changed and the content left alone, the reverse of the damaged
    // bundle in the table of bad inputs. The position comes from the section header, so it holds
    // whatever the size of the sample files.
    const auto checksum = qsizetype(section->offset + section->size - 8);  // in the trailer
    damaged[checksum] = char(damaged[checksum] ^ 1);
    writeFile(path("damaged"), damaged);
    for (const auto &[file, phrase] : {std::pair{"bare", "has no resource bundle"},
                                       std::pair{"damaged", "checksum does not match"}}) {
        const Outcome list = brandTool({"--list", path(file)});
        EXPECT_EQ(list.exitCode, 1);
        EXPECT_TRUE(list.err.contains(QLatin1String(phrase))) << qPrintable(list.err);
        const Outcome extract = brandTool({"--extract", path("out"), path(file)});
        EXPECT_EQ(extract.exitCode, 1);
        EXPECT_TRUE(extract.err.contains(QLatin1String(phrase))) << qPrintable(extract.err);
        // The bundle is judged before the output folder is made, so a refused extraction leaves no
        // empty folder behind.
        EXPECT_FALSE(QFile::exists(path("out")));
    }
}

// A real program: the built one, branded, then stripped as a packager's
// tools strip it; the bundle lives in a section that `strip` keeps.
TEST_F(BrandTool, AStrippedCopyKeepsItsFourResources)
{
    const QString built = QStringLiteral(ZENTRAVO_BINARY_DIR "/zentravo");
    ASSERT_TRUE(QFile::exists(built));
    ASSERT_EQ(brandTool(brandArguments(path("zentravo-zed"), built)).exitCode, 0);
    // strip writes a new file from the sections it keeps, so bytes that merely follow the ELF
    // data, covered by no section, would be lost here.
    const Outcome strip = run("strip", {"-o", path("stripped"), path("zentravo-zed")});
    ASSERT_EQ(strip.exitCode, 0) << qPrintable(strip.err);
    // Shows that strip did take something away; with a file of the same size the checks below
    // would say little.
    EXPECT_LT(QFileInfo(path("stripped")).size(), QFileInfo(path("zentravo-zed")).size());

    ASSERT_EQ(brandTool({"--extract", path("out"), path("stripped")}).exitCode, 0);
    EXPECT_EQ(readFile(path("out/photo.jpg")), photo);
    EXPECT_EQ(readFile(path("out/letter.txt")), letter);
    EXPECT_EQ(readFile(path("out/email.txt")), email);
    EXPECT_EQ(readFile(path("out/recording.mp3")), recording);
    // A stripped executable brands again, and stays strippable.
    ASSERT_EQ(brandTool(brandArguments(path("again"), path("stripped"))).exitCode, 0);
    ASSERT_EQ(run("strip", {path("again")}).exitCode, 0);
    // One line with the language 1054 for each of the four resources, still there after the second
    // branding and a strip in place.
    EXPECT_EQ(brandTool({"--list", path("again")}).out.count(QLatin1String("1054")), 4);
}

// A branded package's version: `prefix`, then the time the copy was made.
QRegularExpression stampedVersion(const QString &prefix)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                              QStringLiteral("\\.\\d{8}T\\d{6}\\.\\d{6}$"));
}

// A small zentravo package built by dpkg-deb (gzip, not its default xz):
// the stand-in executable, a desktop entry, md5sums and control data.
// `alter`, when given, changes the tree after its md5sums are written.
QString makePackage(BrandTool &t, const QString &name, const QByteArray &package, const QByteArray &executable,
                    const std::function<void(const QString &root)> &alter = {})
{
    // The tree is put together beside the package and removed again before the function returns,
    // so that it does not turn up in a snapshot.
    const QString root = t.path(name + ".root");
    QDir().mkpath(root + "/DEBIAN");
    QDir().mkpath(root + "/usr/bin");
    QDir().mkpath(root + "/usr/share/applications");
    writeFile(root + "/DEBIAN/control", "Package: " + package +
                                            "\nVersion: 1.0.0\nArchitecture: all\nMaintainer: Test <t@branded.test>\n"
                                            "Installed-Size: 9\nDepends: xdg-utils, gstreamer1.0-plugins-good (>= 1.18)\n"
                                            "Description: stand-in\n a package for the test\n");
    // The executable is named after the package, so a package called "other" has usr/bin/other and
    // no zentravo in it. Empty bytes leave the executable out altogether.
    if (!executable.isEmpty()) {
        writeFile(root + "/usr/bin/" + QString::fromUtf8(package), executable);
        QFile::setPermissions(root + "/usr/bin/" + QString::fromUtf8(package),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::ExeOther);
    }
    writeFile(root + "/usr/share/applications/zentravo.desktop", "[Desktop Entry]\nName=Zentravo\n");
    // The sums are made from inside the tree, which gives paths such as usr/bin/zentravo without a
    // leading slash, the form that md5sum -c needs when it runs in an unpacked package.
    const Outcome sums = run("sh", {"-c", "cd \"$1\" && find usr -type f | sort | xargs md5sum > DEBIAN/md5sums", "sh", root});
    EXPECT_EQ(sums.exitCode, 0) << qPrintable(sums.err);
    if (alter)
        alter(root);
    const QString deb = t.path(name);
    // --root-owner-group makes root the owner of the members in the archive, although the test
    // itself need not run as root.
    const Outcome built = run("dpkg-deb", {"--root-owner-group", "-Zgzip", "-b", root, deb});
    EXPECT_EQ(built.exitCode, 0) << qPrintable(built.err);
    QDir(root).removeRecursively();
    return deb;
}

QStringList packageArguments(BrandTool &t, const QString &package, const QString &output)
{
    QStringList arguments = t.brandArguments(output, package);
    // With --deb the package is the option's value, and an executable as well would be one
    // argument too many. So the input that brandArguments puts last is dropped.
    arguments.removeLast();
    return QStringList{"--deb", package} + arguments;
}

TEST_F(BrandTool, PackageCopyReplacesTheContentsAndKeepsEverythingElse)
{
    const QString deb = makePackage(*this, "zentravo_1.0.0_all.deb", "zentravo", readFile(path("zentravo")));
    QDir(dir->path()).mkdir("tmp");
    const Outcome r = run(kTool, packageArguments(*this, deb, path("zed.deb")), {}, path("tmp"));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(QDir(path("tmp")).isEmpty()) << "the work folder is left";

    const auto field = [&](const QString &package, const char *name) {
        return run("dpkg-deb", {"-f", package, name}).out.trimmed();
    };
    EXPECT_TRUE(stampedVersion("1.0.0+zed.test").match(field(path("zed.deb"), "Version")).hasMatch())
        << qPrintable(field(path("zed.deb"), "Version"));
    EXPECT_EQ(field(path("zed.deb"), "Package"), "zentravo");
    EXPECT_EQ(field(path("zed.deb"), "Depends"), field(deb, "Depends"));
    EXPECT_EQ(field(path("zed.deb"), "Description"), field(deb, "Description"));
    EXPECT_TRUE(run("ar", {"t", path("zed.deb")}).out.contains("data.tar.gz"));  // the input's compression

    ASSERT_EQ(run("dpkg-deb", {"-R", path("zed.deb"), path("unpacked")}).exitCode, 0);
    const QString exe = path("unpacked/usr/bin/zentravo");
    ASSERT_EQ(brandTool({"--extract", path("out"), exe}).exitCode, 0);
    EXPECT_EQ(readFile(path("out/photo.jpg")), photo);
    EXPECT_EQ(readFile(path("out/recording.mp3")), recording);
    EXPECT_EQ(readFile(path("out/email.txt")), email);
    EXPECT_EQ(readFile(path("unpacked/usr/share/applications/zentravo.desktop")), "[Desktop Entry]\nName=Zentravo\n");
    EXPECT_TRUE(QFileInfo(exe).isExecutable());
    const Outcome check = run("md5sum", {"-c", "--strict", "DEBIAN/md5sums"}, path("unpacked"));
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.out + check.err);
    EXPECT_EQ(run("sh", {"-c", "wc -l < DEBIAN/md5sums"}, path("unpacked")).out.trimmed(), "2");

    // Characters a Debian version does not take become dots.
    writeFile(path("email.txt"), "Zed_Q--1+x@branded.test\n");
    ASSERT_EQ(brandTool(packageArguments(*this, deb, path("zed2.deb"))).exitCode, 0);
    EXPECT_TRUE(stampedVersion("1.0.0+Zed.Q.1.x").match(field(path("zed2.deb"), "Version")).hasMatch());

    // A copy of a branded package replaces the suffix, never adds one.
    writeFile(path("email.txt"), "ann@branded.test\n");
    const Outcome again = brandTool(packageArguments(*this, path("zed.deb"), path("ann.deb")));
    ASSERT_EQ(again.exitCode, 0) << qPrintable(again.err);
    EXPECT_TRUE(stampedVersion("1.0.0+ann").match(field(path("ann.deb"), "Version")).hasMatch())
        << qPrintable(field(path("ann.deb"), "Version"));

    // Next month's copy made from this month's package is an upgrade of it
    // for dpkg, however soon it follows.
    writeFile(path("email.txt"), email);
    ASSERT_EQ(brandTool(packageArguments(*this, path("zed.deb"), path("zed-next.deb"))).exitCode, 0);
    const QString next = field(path("zed-next.deb"), "Version");
    EXPECT_TRUE(stampedVersion("1.0.0+zed.test").match(next).hasMatch()) << qPrintable(next);
    EXPECT_EQ(run("dpkg", {"--compare-versions", next, "gt", field(path("zed.deb"), "Version")}).exitCode, 0)
        << qPrintable(next);
}

// Each copy's version is later, for dpkg, than every copy made before it
// from the same program version for the same address: next month's, one
// made in the same second, one made from last month's package, one made of
// a copy by an earlier tool, and one made while the clock was set back.
TEST(BrandedVersion, EveryNewCopyIsAnUpgradeOfTheOneBefore)
{
    const auto at = [](const char *utc, qint64 microseconds = 0) {
        QDateTime time = QDateTime::fromString(QLatin1String(utc), Qt::ISODate);
        time.setTimeZone(QTimeZone::utc());
        return time.toMSecsSinceEpoch() * 1000 + microseconds;
    };
    const QByteArray anna = "anna@example.org\r\n", ben = "ben@example.org\n";
    const QString january = brand::brandedVersion("1.0.0", anna, "sample@zentravo.example\n", at("2027-01-04T02:15:00"));
    EXPECT_EQ(january, "1.0.0+anna.20270104T021500.000000");
    const struct {
        const char *name;
        QString earlier, later;
    } cases[] = {
        {"next month's, from the program's package", january,
         brand::brandedVersion("1.0.0", anna, {}, at("2027-02-01T09:00:00"))},
        {"next month's, from last month's package", january,
         brand::brandedVersion(january, anna, anna, at("2027-02-01T09:00:00"))},
        {"at the turn of a second", brand::brandedVersion("1.0.0", anna, {}, at("2027-01-04T02:15:00", 999999)),
         brand::brandedVersion("1.0.0", anna, {}, at("2027-01-04T02:15:01"))},
        {"later in the same second", brand::brandedVersion("1.0.0", anna, {}, at("2027-01-04T02:15:00", 5)),
         brand::brandedVersion("1.0.0", anna, {}, at("2027-01-04T02:15:00", 123456))},
        {"from last month's package with the clock set back", january,
         brand::brandedVersion(january, anna, anna, at("2026-06-01T00:00:00"))},
        {"from a copy by an earlier tool", "1.0.0+anna", brand::brandedVersion("1.0.0+anna", anna, anna, at("2027-01-05T00:00:00"))},
        {"of the next program version", january, brand::brandedVersion("1.0.1", anna, {}, at("2026-12-01T00:00:00"))},
    };
    for (const auto &c : cases) {
        const Outcome order = run("dpkg", {"--compare-versions", c.later, "gt", c.earlier});
        EXPECT_EQ(order.exitCode, 0) << c.name << ": " << qPrintable(c.later) << " is not later than "
                                     << qPrintable(c.earlier);
    }
    // One suffix: the earlier address and its stamp go, also for another distributor.
    EXPECT_EQ(brand::brandedVersion(january, anna, anna, at("2027-01-04T02:15:00")), "1.0.0+anna.20270104T021500.000001");
    EXPECT_EQ(brand::brandedVersion(january, ben, anna, at("2027-03-01T00:00:00")), "1.0.0+ben.20270301T000000.000000");
}

// The same scheme as for bad executables, with a temporary folder that is watched too. A refusal
// may come after the package has been unpacked, and the work folder has to go in that case as
// well.
TEST_F(BrandTool, EachBadPackageFailsWithItsMessageAndWritesNothing)
{
    const std::vector<BadCase> cases = {
        {"not a package", "is not a Debian package",
         [](BrandTool &t) {
             writeFile(t.path("text.deb"), "!<arch>\nnot really an archive\n");
             return packageArguments(t, t.path("text.deb"), t.path("zed.deb"));
         }},
        {"an executable given as package", "is not a Debian package",
         [](BrandTool &t) { return packageArguments(t, t.path("zentravo"), t.path("zed.deb")); }},
        {"a package of another program", "holds no zentravo executable",
         [](BrandTool &t) {
             return packageArguments(t, makePackage(t, "other.deb", "other", readFile(t.path("zentravo"))),
                                     t.path("zed.deb"));
         }},
        {"a package whose executable has no bundle", "has no resource bundle",
         [](BrandTool &t) {
             const QString deb = makePackage(t, "bare.deb", "zentravo", testsupport::minimalElf("bare", QByteArray(1, '\0')));
             return packageArguments(t, deb, t.path("zed.deb"));
         }},
        {"output is the input", "is the input package",
         [](BrandTool &t) {
             const QString deb = makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo")));
             // The output names the input by another path, relative to the folder the tool runs
             // in, so comparing the two texts would not be enough.
             return packageArguments(t, deb, "./z.deb");
         }},
        {"a bad recording", "no MPEG audio frames",
         [](BrandTool &t) {
             writeFile(t.path("recording.mp3"), readFile(testData("audio/damaged.mp3")));
             return packageArguments(t, makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo"))),
                                     t.path("zed.deb"));
         }},
        // Members that are links, made by the package's author: the tool
        // reads and writes none of them, and changes nothing they point at.
        {"a package whose md5sums is a link", "its member DEBIAN/md5sums is a symbolic link",
         [](BrandTool &t) {
             // The link's target lies in the test's folder, so the snapshot would show if the tool
             // had written new sums through the link.
             writeFile(t.path("victim.txt"), "outside the package");
             const QString deb = makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo")), [&](const QString &root) {
                 QFile::remove(root + "/DEBIAN/md5sums");
                 QFile::link(t.path("victim.txt"), root + "/DEBIAN/md5sums");
             });
             return packageArguments(t, deb, t.path("zed.deb"));
         }},
        {"a package whose control file is a link", "its member DEBIAN/control is a symbolic link",
         [](BrandTool &t) {
             const QString deb = makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo")), [&](const QString &root) {
                 // The real control file is moved out and not deleted, so dpkg-deb can still read
                 // it through the link and build the package.
                 QFile::rename(root + "/DEBIAN/control", t.path("control"));
                 QFile::link(t.path("control"), root + "/DEBIAN/control");
             });
             return packageArguments(t, deb, t.path("zed.deb"));
         }},
        {"a package with a FIFO among its control files", "its member DEBIAN/templates is a FIFO",
         [](BrandTool &t) {
             const QString deb = makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo")), [](const QString &root) {
                 ::mkfifo(QFile::encodeName(root + "/DEBIAN/templates").constData(), 0644);
             });
             return packageArguments(t, deb, t.path("zed.deb"));
         }},
        {"a package whose executable is a link", "its member usr/bin/zentravo is a symbolic link",
         [](BrandTool &t) {
             const QString deb = makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo")), [&](const QString &root) {
                 QFile::remove(root + "/usr/bin/zentravo");
                 QFile::link(t.path("zentravo"), root + "/usr/bin/zentravo");
             });
             return packageArguments(t, deb, t.path("zed.deb"));
         }},
        // The executable's folder a link to this folder: usr/bin/zentravo
        // would name the stand-in executable here.
        {"a package whose usr/bin is a link", "its member usr/bin is a symbolic link",
         [](BrandTool &t) {
             const QString deb = makePackage(t, "z.deb", "zentravo", readFile(t.path("zentravo")), [&](const QString &root) {
                 QDir(root + "/usr/bin").removeRecursively();
                 QFile::link(t.dir->path(), root + "/usr/bin");
             });
             return packageArguments(t, deb, t.path("zed.deb"));
         }},
        {"a FIFO as package", "not a regular file",
         [](BrandTool &t) {
             ::mkfifo(QFile::encodeName(t.path("pipe.deb")).constData(), 0600);
             return packageArguments(t, t.path("pipe.deb"), t.path("zed.deb"));
         }},
        {"an executable with --deb", "one too many",
         [](BrandTool &t) { return packageArguments(t, t.path("zentravo"), t.path("zed.deb")) << t.path("zentravo"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QStringList arguments = c.prepare(*this);
        // Made before the snapshot, in which it appears as a folder; made after it, the folder
        // itself would count as a change. Its content is checked separately, since the snapshot
        // does not look inside.
        QDir(dir->path()).mkdir("tmp");
        const auto before = snapshot(dir->path());
        const Outcome r = run(kTool, arguments, dir->path(), path("tmp"));
        EXPECT_TRUE(QDir(path("tmp")).isEmpty()) << "the work folder is left";
        // The row with --deb in its name is a mistake in the command line and gives 2, while the
        // other rows are refused packages or contents and give 1.
        EXPECT_EQ(r.exitCode, QString(c.name).contains("--deb") ? 2 : 1) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expected))) << qPrintable(r.err);
        EXPECT_EQ(snapshot(dir->path()), before) << "files were written or changed";
    }
}

// Removes the folder when it goes, names that are not UTF-8 included, which
// QTemporaryDir (through QDir) cannot name.
struct RemovedAtTheEnd {
    QString folder;
    // chmod comes first because rm cannot take files out of a folder that lacks write permission.
    // The folder is handed over as $1 and not written into the command, so the shell does not
    // interpret its characters. A test holds this object as a local, so it acts before the
    // fixture's own QTemporaryDir is destroyed.
    ~RemovedAtTheEnd() { run("sh", {"-c", "chmod -R u+w -- \"$1\"; rm -rf -- \"$1\"", "sh", folder}); }
};

// File names are the bytes given, also where they are not UTF-8 or hold
// control characters: the copy is made from and to exactly those names, and
// a message shows such a name escaped.
TEST_F(BrandTool, FileNamesAreTheBytesGiven)
{
    const RemovedAtTheEnd removed{dir->path()};
    // The logs go to a folder of their own; in the fixture's folder they would show up in the
    // comparison of names below.
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    const QByteArray folder = QFile::encodeName(dir->path()) + '/';
    // A Latin-1 name, an overlong "/" that must not become a separator, and
    // an output named with a terminal escape and a line break.
    const QByteArray photoName = "photo \xff\xe9.jpg", letterName = "letter\xc0\xaf.txt",
                     outputName = "zentravo-\xfe\x1b[2J\nzed";
    // Renamed with the system call, since a QString cannot carry these bytes through
    // QFile::encodeName unchanged.
    ASSERT_EQ(::rename((folder + "photo.jpg").constData(), (folder + photoName).constData()), 0);
    ASSERT_EQ(::rename((folder + "letter.txt").constData(), (folder + letterName).constData()), 0);
    const auto arguments = [&](const QByteArray &photoFile, const QByteArray &output) {
        return std::vector<QByteArray>{"--photo",     folder + photoFile,       "--letter", folder + letterName,
                                       "--email",     folder + "email.txt",     "--recording",
                                       folder + "recording.mp3", "-o", folder + output, folder + "zentravo"};
    };
    // Taken after the renames and before the run, so the folder must afterwards hold these names
    // and the output's, nothing else.
    auto names = namesIn(folder);

    const Outcome r = brandToolWithBytes(arguments(photoName, outputName), logs.path());
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    names.insert(outputName);
    EXPECT_EQ(namesIn(folder), names) << "the output is not under exactly its name, or more was written";
    const QByteArray copy = fileBytes(folder + outputName).value_or("<none>");
    const auto parsed = core::ResourceBundle::parse(bytesOf(copy));
    EXPECT_EQ(entryData(parsed, "JPEG", "MYJPEG"), photo);
    EXPECT_EQ(entryData(parsed, "TEXT", "MYTEXT"), letter);

    const Outcome list = brandToolWithBytes({"--list", folder + outputName}, logs.path());
    EXPECT_EQ(list.exitCode, 0) << qPrintable(list.err);
    EXPECT_EQ(list.out.count(QLatin1String(" 1054 ")), 4) << qPrintable(list.out);
    // Two levels, both with a name that is not UTF-8 and neither there yet, so the folders the
    // tool makes are put to the test as well.
    const QByteArray extracted = folder + "out \xff/\xfe";
    const Outcome extract = brandToolWithBytes({"--extract", extracted, folder + outputName}, logs.path());
    ASSERT_EQ(extract.exitCode, 0) << qPrintable(extract.err);
    EXPECT_EQ(fileBytes(extracted + "/photo.jpg").value_or("<none>"), photo);
    EXPECT_EQ(fileBytes(extracted + "/letter.txt").value_or("<none>"), letter);

    // A message shows the name readably: the bytes that are not UTF-8 and
    // the control characters escaped, none of them raw on the terminal.
    const Outcome missing = brandToolWithBytes(arguments("gone \xff\x1b]0;owned\x07.jpg", "zentravo-2"), logs.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read the photograph %1/gone \\xff\\x1b]0;owned\\x07.jpg: ")
                                         .arg(dir->path())))
        << qPrintable(missing.err);
    // Read from the file because the text in Outcome has been through a conversion that would hide
    // an invalid byte such as ff.
    const QByteArray err = readFile(logs.path() + "/err");
    EXPECT_FALSE(err.contains('\x1b') || err.contains('\x07') || err.contains('\xff')) << err.toHex().constData();
    EXPECT_FALSE(fileBytes(folder + "zentravo-2"));
}

// The package and its output by names that are not UTF-8: dpkg-deb gets
// them as they were given. The package holds such a name too, in a folder
// without write permission: the work folder goes all the same.
TEST_F(BrandTool, PackageNamesAreTheBytesGiven)
{
    const RemovedAtTheEnd removed{dir->path()};
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    const QByteArray folder = QFile::encodeName(dir->path()) + '/';
    const QString deb = makePackage(*this, "zentravo_1.0.0_all.deb", "zentravo", readFile(path("zentravo")),
                                    [](const QString &root) {
                                        const QByteArray folder = QFile::encodeName(root + "/usr/share/zentravo");
                                        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
                                        const int fd = ::open((folder + "/notes \xff").constData(),
                                                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                                        ASSERT_GE(fd, 0);
                                        ::close(fd);
                                        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
                                    });
    QDir(dir->path()).mkdir("tmp");
    const QByteArray package = folder + "zentravo \xff.deb", output = folder + "zed \xfe\x9b.deb";
    ASSERT_EQ(::rename(QFile::encodeName(deb).constData(), package.constData()), 0);
    const Outcome r = brandToolWithBytes({"--deb", package, "--photo", folder + "photo.jpg", "--letter",
                                          folder + "letter.txt", "--email", folder + "email.txt", "--recording",
                                          folder + "recording.mp3", "-o", output},
                                         logs.path(), path("tmp"));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    ASSERT_TRUE(fileBytes(output));
    EXPECT_TRUE(QDir(path("tmp")).isEmpty()) << "the work folder is left";
    ASSERT_EQ(::rename(output.constData(), QFile::encodeName(path("zed.deb")).constData()), 0);
    EXPECT_TRUE(
        stampedVersion("1.0.0+zed.test").match(run("dpkg-deb", {"-f", path("zed.deb"), "Version"}).out.trimmed()).hasMatch());
}


// A temporary folder without room is said so, not taken for a package that
// cannot be unpacked; the control: the same run with room.
TEST_F(BrandTool, AFullTemporaryFolderIsSaidSo)
{
    const QString deb = makePackage(*this, "zentravo_1.0.0_all.deb", "zentravo", readFile(path("zentravo")));
    QDir(dir->path()).mkdir("tmp");
    const QString tmp = path("tmp");
    if (run("unshare", {"-m", "sh", "-c", "mount -t tmpfs -o size=4k none \"$1\"", "sh", tmp}).exitCode != 0)
        GTEST_SKIP() << "no tmpfs in a private mount namespace here (needs unshare -m as root)";
    for (const char *size : {"4k", "64m"}) {
        SCOPED_TRACE(size);
        QFile::remove(path("zed.deb"));
        QStringList arguments = packageArguments(*this, deb, path("zed.deb"));
        arguments.prepend(kTool);
        const Outcome r = run("unshare",
                              QStringList{"-m", "sh", "-c",
                                          QStringLiteral("mount -t tmpfs -o size=%1 none \"$1\" && shift && exec \"$@\"")
                                              .arg(QLatin1String(size)),
                                          "sh", tmp} +
                                  arguments,
                              {}, tmp);
        if (std::strcmp(size, "4k") == 0) {
            EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(QLatin1String("there is no room in the temporary folder"))) << qPrintable(r.err);
            EXPECT_FALSE(QFile::exists(path("zed.deb")));
        } else {
            EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        }
    }
}

// A --deb run ended by Ctrl+C or a signal while dpkg-deb works: the tool
// ends dpkg-deb and what it started, removes its temporary folder, writes
// no output and exits with 128 and the signal's number. Killed outright
// (SIGKILL), it can remove nothing, but dpkg-deb and what it started still
// end with it. The dpkg-deb first on PATH unpacks as the real one does, then
// stays with a child of its own until it is ended.
TEST_F(BrandTool, AnInterruptedPackageRunLeavesNothingBehind)
{
    const QString deb = makePackage(*this, "zentravo_1.0.0_all.deb", "zentravo", readFile(path("zentravo")));
    const QString bin = path("bin");
    QDir().mkpath(bin);
    writeFile(bin + "/dpkg-deb", "#!/bin/sh\n"
                                 "/usr/bin/dpkg-deb \"$@\"\n"
                                 "sleep 600 &\n"
                                 "echo $$ $! > \"$MARKS/pids.new\" && mv \"$MARKS/pids.new\" \"$MARKS/pids\"\n"
                                 "wait\n");
    QFile::setPermissions(bin + "/dpkg-deb", QFile::ReadOwner | QFile::ExeOwner);

    for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const QString tmp = path(QStringLiteral("tmp%1").arg(signal)), marks = path(QStringLiteral("marks%1").arg(signal));
        QDir().mkpath(tmp);
        QDir().mkpath(marks);
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", tmp);
        environment.insert("MARKS", marks);
        environment.insert("PATH", bin + ":" + environment.value("PATH"));
        tool.setProcessEnvironment(environment);
        tool.start(kTool, packageArguments(*this, deb, path("zed.deb")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marks + "/pids"); }, 60000)) << "dpkg-deb did not run";
        EXPECT_FALSE(QDir(tmp).isEmpty()) << "no temporary folder while dpkg-deb runs";
        ::kill(pid_t(tool.processId()), signal);
        ASSERT_TRUE(tool.waitForFinished(30000)) << "the tool did not end";
        if (signal != SIGKILL) {
            EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(tool.exitCode(), 128 + signal) << tool.readAllStandardError().constData();
            EXPECT_TRUE(QDir(tmp).isEmpty()) << "the temporary folder is left";
        }
        EXPECT_FALSE(QFile::exists(path("zed.deb")));
        EXPECT_EQ(QDir(dir->path()).entryList({".zed.deb*"}, QDir::Files | QDir::Hidden).size(), 0);
        for (const QByteArray &pid : readFile(marks + "/pids").trimmed().split(' ')) {
            const pid_t p = pid_t(pid.toInt());
            ASSERT_GT(p, 0);
            // Gone, or a zombie that nobody waits for any more.
            EXPECT_TRUE(QTest::qWaitFor([p] { return ::kill(p, 0) != 0 ||
                                                     readFile(QStringLiteral("/proc/%1/stat").arg(p)).contains(") Z"); },
                                        10000))
                << "process " << p << " was not ended";
        }
    }
}

} // namespace
