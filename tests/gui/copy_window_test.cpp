// The copy window's states: what it asks for, what it refuses, what it
// keeps, and the copy it makes.
#include "CopyWindow.h"
#include "widgets/JpegPicture.h"
#include "desktop/MessageBox.h"
#include "widgets/LetterView.h"
#include "dialogs/DistributorDialog.h"
#include "KeptInputs.h"
#include "PhotographFrameView.h"
#include "core/Bytes.h"
#include "core/JpegImage.h"
#include "core/ResourceBundle.h"
#include "core/TextFromResource.h"

#include "MinimalElf.h"
#include "ProgramFixture.h"
#include "RecordedHandOff.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextOption>
#include <QUrl>
#include <sys/stat.h>
#include <gtest/gtest.h>

using copywindow::CopyMaker;
using copywindow::CopyWindow;
using copywindow::KeptInputs;
using copywindow::PhotographFrameView;
using testsupport::part;
using testsupport::readFile;
using testsupport::testData;
using testsupport::writeFile;

namespace {

const QString kTool = QStringLiteral(ZENTRAVO_BINARY_DIR "/zentravo-brand");
const QString kSite = QStringLiteral("https://members.test.example");

// The bytes are copied, so the result may outlive the parsed bundle. A missing resource is
// recorded as a failure without ending the test, and an empty array is returned.
QByteArray resource(const core::ResourceBundle::Parsed &parsed, const char *type, const char *name)
{
    for (const auto &e : parsed.entries)
        if (e.type == type && e.name == name)
            return QByteArray(reinterpret_cast<const char *>(e.data.data()), qsizetype(e.data.size()));
    ADD_FAILURE() << "no resource " << type << "/" << name;
    return {};
}

class CopyWindowTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    // Windows made one after another in a test share this folder, which is how a second one finds
    // the inputs of the first.
    QString kept() const { return path("kept"); }

    std::unique_ptr<CopyWindow> newWindow() { return std::make_unique<CopyWindow>(handOff, kSite, kTool, kept()); }

    // A 800 x 600 PNG photograph.
    QString photograph()
    {
        QImage image(800, 600, QImage::Format_RGB32);
        // The preview test looks for this red again in the finished photograph.
        image.fill(QColor(200, 40, 40));
        EXPECT_TRUE(image.save(path("me.png"), "PNG"));
        return path("me.png");
    }

    // Everything a copy needs, given as the distributor gives it.
    void fillIn(CopyWindow &window)
    {
        // The files go in through the window's own methods, with no file dialog, and the texts
        // through the edit fields, so that their change handling runs too.
        window.choosePhotograph(photograph());
        part<QPlainTextEdit>(&window, "letterEdit")->setPlainText(QStringLiteral("Hello,\nwelcome.\n"));
        part<QLineEdit>(&window, "emailEdit")->setText(QStringLiteral("zed@example.com"));
        writeFile(path("greeting.mp3"), readFile(testData(QStringLiteral("audio/short.mp3"))));
        window.chooseRecording(path("greeting.mp3"));
    }

    QString text(const CopyWindow &window, const char *label) const { return part<QLabel>(&window, label)->text(); }

    QTemporaryDir folder;
    testsupport::RecordedHandOff handOff;  // the desktop the window hands to
};

} // namespace

TEST_F(CopyWindowTest, EmptyWindowNamesWhatIsMissingAndCannotMake)
{
    const auto window = newWindow();
    // The folder of kept inputs has nothing in it yet, so this is a first run.
    EXPECT_FALSE(part<QPushButton>(window.get(), "makeButton")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(window.get(), "previewButton")->isEnabled());
    const QString missing = text(*window, "missingLabel");
    // Each piece is looked for by itself, which leaves the wording around it free.
    for (const char *piece : {"the photograph", "the letter", "the e-mail address", "the greeting"})
        EXPECT_TRUE(missing.contains(QLatin1String(piece))) << piece << qPrintable(missing);

    // Each control has the name a screen reader reads.
    QStringList names;
    // Every child widget is gathered, so a control may move to another layout or parent without
    // breaking the check.
    for (const QWidget *w : window->findChildren<QWidget *>())
        names << w->accessibleName();
    for (const char *name : {"Photograph", "Letter", "E-mail address", "Record", "Stop", "Play", "Make the copy"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;

    // Filled in, it can make a copy.
    fillIn(*window);
    EXPECT_TRUE(window->missingPieces().isEmpty()) << qPrintable(window->missingPieces().join("; "));
    EXPECT_TRUE(part<QPushButton>(window.get(), "makeButton")->isEnabled());
}

TEST_F(CopyWindowTest, LetterOverCapacityAndBadAddressHoldMakeBack)
{
    const auto window = newWindow();
    fillIn(*window);
    auto *letter = part<QPlainTextEdit>(window.get(), "letterEdit");
    // The counter shows only as the letter nears the capacity.
    EXPECT_TRUE(part<QLabel>(window.get(), "lettersLeftLabel")->isHidden());
    letter->setPlainText(QString(core::kTextCapacity, QLatin1Char('a')));
    EXPECT_FALSE(part<QLabel>(window.get(), "lettersLeftLabel")->isHidden());
    EXPECT_EQ(text(*window, "lettersLeftLabel"), QStringLiteral("0 characters left"));
    EXPECT_TRUE(part<QPushButton>(window.get(), "makeButton")->isEnabled());
    letter->appendPlainText(QStringLiteral("b"));  // a line end (two) and a letter
    EXPECT_EQ(text(*window, "lettersLeftLabel"), QStringLiteral("3 characters too many"));
    EXPECT_FALSE(part<QPushButton>(window.get(), "makeButton")->isEnabled());
    EXPECT_TRUE(text(*window, "missingLabel").contains(QStringLiteral("letter")));
    letter->setPlainText(QStringLiteral("Short again."));
    EXPECT_EQ(letter->wordWrapMode(), QTextOption::WordWrap);
    // One paragraph of letters heaped with combining marks, with no space:
    // wrapped anywhere, which the box lays out at once; the control above is
    // wrapped at words.
    letter->setPlainText(QString::fromUtf8("a\u0301\u0302").repeated(20000));
    EXPECT_EQ(letter->wordWrapMode(), QTextOption::WrapAnywhere);
    letter->setPlainText(QStringLiteral("Short again."));
    EXPECT_EQ(letter->wordWrapMode(), QTextOption::WordWrap);

    auto *email = part<QLineEdit>(window.get(), "emailEdit");
    email->setText(QStringLiteral("zed@example"));
    // Said once typing pauses, in the window's words, without the address.
    EXPECT_TRUE(text(*window, "emailStatus").isEmpty()) << qPrintable(text(*window, "emailStatus"));
    EXPECT_FALSE(part<QPushButton>(window.get(), "makeButton")->isEnabled());
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !text(*window, "emailStatus").isEmpty(); }, 10000));
    EXPECT_EQ(text(*window, "emailStatus"),
              QStringLiteral("This is not an e-mail address yet: the domain \"example\" has no dot (an address ends "
                             "like @example.com). An address looks like anna@example.com."));
    email->setText(QStringLiteral("zed+news@example.com"));
    EXPECT_EQ(text(*window, "emailStatus"),
              QStringLiteral("Members join at https://members.test.example/member/member.php?ref=zed%2Bnews@example.com"));
    EXPECT_TRUE(part<QPushButton>(window.get(), "makeButton")->isEnabled());
}

TEST_F(CopyWindowTest, RefusedFilesLeaveWhatWasThere)
{
    const auto window = newWindow();
    fillIn(*window);
    // Taken before the refusals for comparison. The check that it is not empty keeps two
    // unreadable files from passing as equal.
    const QByteArray photo = readFile(path("kept/photo.jpg"));
    ASSERT_FALSE(photo.isEmpty());

    // Opening a FIFO to read normally blocks until a writer comes, and none does here, so the kind
    // of file has to be told before its content is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    window->choosePhotograph(path("pipe.png"));
    EXPECT_TRUE(text(*window, "photographStatus").contains(QStringLiteral("FIFO")));
    // An MPEG audio frame starts with a byte of ff, and this file has none.
    writeFile(path("noise.mp3"), QByteArray(4000, 'x'));
    window->chooseRecording(path("noise.mp3"));
    EXPECT_TRUE(text(*window, "recordingStatus").contains(QStringLiteral("no MPEG audio frames")))
        << qPrintable(text(*window, "recordingStatus"));
    // A refused file does not take away the piece chosen earlier, so the window can still make a
    // copy.
    EXPECT_TRUE(window->missingPieces().isEmpty());
    EXPECT_EQ(readFile(path("kept/photo.jpg")), photo);
    EXPECT_EQ(readFile(path("kept/recording.mp3")), readFile(testData(QStringLiteral("audio/short.mp3"))));
}

TEST_F(CopyWindowTest, InputsAreKeptAsFilesForTheNextRun)
{
    {
        const auto window = newWindow();
        fillIn(*window);
    }
    // The photograph at twice the dialog's picture; the texts with CR LF.
    const core::JpegImage photo = core::JpegImage::load(core::bytesOf(readFile(path("kept/photo.jpg"))));
    EXPECT_EQ(QSize(photo.width(), photo.height()), QSize(226, 258));
    EXPECT_FALSE(photo.progressive());
    EXPECT_EQ(readFile(path("kept/letter.txt")), QByteArray("Hello,\r\nwelcome.\r\n"));
    EXPECT_EQ(readFile(path("kept/email.txt")), QByteArray("zed@example.com\r\n"));
    // A no-break space and a line separator reach the kept letter as typed.
    {
        const auto window = newWindow();
        part<QPlainTextEdit>(window.get(), "letterEdit")->setPlainText(QString::fromUtf8("a\u00a0b\u2028c\nd"));
    }
    EXPECT_EQ(readFile(path("kept/letter.txt")), QByteArray("a\xc2\xa0" "b\xe2\x80\xa8" "c\r\nd"));
    {
        const auto window = newWindow();
        part<QPlainTextEdit>(window.get(), "letterEdit")->setPlainText(QStringLiteral("Hello,\nwelcome.\n"));
    }

    const auto again = newWindow();
    EXPECT_EQ(part<QPlainTextEdit>(again.get(), "letterEdit")->toPlainText(), QStringLiteral("Hello,\nwelcome.\n"));
    EXPECT_EQ(part<QLineEdit>(again.get(), "emailEdit")->text(), QStringLiteral("zed@example.com"));
    EXPECT_TRUE(again->missingPieces().isEmpty()) << qPrintable(again->missingPieces().join("; "));
}

// Kept files of gigabytes (damaged, or not the window's) are refused by
// their size before any of them is read; the window opens without them.
// The control: the same files of their usual size come back.
TEST_F(CopyWindowTest, HugeKeptFilesAreRefusedByTheirSize)
{
    {
        const auto window = newWindow();
        fillIn(*window);
    }
    for (const char *name : {"letter.txt", "email.txt", "recording.mp3", "photo.jpg", "photo-original.png"}) {
        QFile file(path("kept/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << name;
        // Sparse: gigabytes of size, none on disk.
        ASSERT_TRUE(file.resize(qint64(3) << 30)) << name;
    }
    const auto window = newWindow();
    EXPECT_TRUE(part<QPlainTextEdit>(window.get(), "letterEdit")->toPlainText().isEmpty());
    EXPECT_TRUE(part<QLineEdit>(window.get(), "emailEdit")->text().isEmpty());
    const QString missing = window->missingPieces().join(QStringLiteral("; "));
    for (const char *piece : {"the photograph", "the letter", "the e-mail address", "the greeting"})
        EXPECT_TRUE(missing.contains(QLatin1String(piece))) << piece << qPrintable(missing);
}

TEST_F(CopyWindowTest, NextRunShowsTheChosenPhotographWithTheFrameWhereItWasLeft)
{
    QRect framed;
    {
        const auto window = newWindow();
        window->choosePhotograph(photograph());
        auto *view = part<PhotographFrameView>(window.get(), "frameView");
        QTest::keyClick(view, Qt::Key_Minus);
        QTest::keyClick(view, Qt::Key_Minus);
        QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
        framed = view->frameRect();
        // Moved and scaled from where a new photograph's frame starts.
        ASSERT_NE(framed, copywindow::CropFrame(QSize(800, 600), dialogs::DistributorDialog::kPhotographSize).pixelRect());
    }
    EXPECT_EQ(readFile(path("kept/photo-original.png")), readFile(path("me.png")));
    const QByteArray photo = readFile(path("kept/photo.jpg"));

    {
        const auto again = newWindow();
        const auto *view = part<PhotographFrameView>(again.get(), "frameView");
        EXPECT_EQ(view->photograph().size(), QSize(800, 600));
        EXPECT_EQ(view->frameRect(), framed);
        EXPECT_EQ(readFile(path("kept/photo.jpg")), photo);
        EXPECT_TRUE(again->missingPieces().join(' ').contains(QStringLiteral("letter")));
        EXPECT_FALSE(again->missingPieces().join(' ').contains(QStringLiteral("photograph")));
    }

    // A damaged frame file: the original with a new photograph's frame.
    writeFile(path("kept/photo-frame.txt"), QByteArray("\xff\xfe 12 nonsense"));
    {
        const auto damaged = newWindow();
        const auto *view = part<PhotographFrameView>(damaged.get(), "frameView");
        EXPECT_EQ(view->photograph().size(), QSize(800, 600));
        EXPECT_EQ(view->frameRect(),
                  copywindow::CropFrame(QSize(800, 600), dialogs::DistributorDialog::kPhotographSize).pixelRect());
    }

    // A JPEG chosen next replaces the kept PNG.
    QImage jpeg(400, 300, QImage::Format_RGB32);
    jpeg.fill(Qt::green);
    ASSERT_TRUE(jpeg.save(path("next.jpg"), "JPEG"));
    newWindow()->choosePhotograph(path("next.jpg"));
    EXPECT_EQ(readFile(path("kept/photo-original.jpg")), readFile(path("next.jpg")));
    EXPECT_FALSE(QFile::exists(path("kept/photo-original.png")));
}

TEST_F(CopyWindowTest, MadeCopyCarriesTheFourInputsAndAFailureWritesNothing)
{
    writeFile(path("zentravo"), testsupport::minimalElf(QByteArray("\x7f" "ELF stand-in\n"),
                                                        testsupport::contentBundle(testsupport::Content::sample())));
    ASSERT_TRUE(QFile::setPermissions(path("zentravo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const auto window = newWindow();
    fillIn(*window);

    QSignalSpy made(window.get(), &CopyWindow::copyMade), failed(window.get(), &CopyWindow::copyFailed);
    // The copy carries what the window shows, also when the kept files are
    // changed meanwhile (by another window over the same folder).
    const QByteArray shownPhoto = readFile(path("kept/photo.jpg"));
    QImage other(113, 129, QImage::Format_RGB32);
    other.fill(Qt::blue);
    ASSERT_TRUE(other.save(path("kept/photo.jpg"), "JPEG"));
    writeFile(path("kept/recording.mp3"), readFile(testData(QStringLiteral("audio/short.mp3"))) + "changed");
    window->makeCopy(CopyMaker::Kind::Executable, path("zentravo"), path("zentravo-zed"));
    ASSERT_TRUE(made.wait(30000)) << qPrintable(failed.isEmpty() ? QString() : failed.front().front().toString());
    const QByteArray copy = readFile(path("zentravo-zed"));
    const auto parsed = core::ResourceBundle::parse(core::bytesOf(copy));
    EXPECT_EQ(resource(parsed, "JPEG", "MYJPEG"), shownPhoto);
    EXPECT_EQ(resource(parsed, "TEXT", "MYTEXT"), QByteArray("Hello,\r\nwelcome.\r\n"));
    EXPECT_EQ(resource(parsed, "TEXT", "MYEMAIL"), QByteArray("zed@example.com\r\n"));
    EXPECT_EQ(resource(parsed, "MP3", "MYMP3"), readFile(testData(QStringLiteral("audio/short.mp3"))));
    EXPECT_TRUE(text(*window, "makeStatus").contains(QStringLiteral("The copy is made")));
    // The window offers to show the copy in its folder, handed to the desktop.
    auto *show = part<QPushButton>(window.get(), "showCopyButton");
    EXPECT_FALSE(show->isHidden());
    show->click();
    EXPECT_EQ(handOff.addresses, QStringList{QUrl::fromLocalFile(folder.path()).toString()});

    // Never saved over the program it is made from.
    const QByteArray program = readFile(path("zentravo"));
    failed.clear();
    window->makeCopy(CopyMaker::Kind::Executable, path("zentravo"), path("zentravo"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(text(*window, "makeStatus").startsWith(QStringLiteral("The copy cannot be saved over the program")));
    EXPECT_EQ(readFile(path("zentravo")), program);

    // Refused by the tool, in its own words; nothing new in the folder.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    window->makeCopy(CopyMaker::Kind::Executable, path("me.png"), path("not-a-copy"));
    ASSERT_TRUE(failed.wait(30000));
    EXPECT_TRUE(text(*window, "makeStatus").contains(QStringLiteral("me.png"))) << qPrintable(text(*window, "makeStatus"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(part<QPushButton>(window.get(), "makeButton")->isEnabled());

    // A letter that cannot be kept is not replaced by last time's in the copy.
    ASSERT_TRUE(QFile::remove(path("kept/letter.txt")));
    ASSERT_TRUE(QDir().mkdir(path("kept/letter.txt")));
    part<QPlainTextEdit>(window.get(), "letterEdit")->setPlainText(QStringLiteral("A new letter."));
    failed.clear();
    window->makeCopy(CopyMaker::Kind::Executable, path("zentravo"), path("zentravo-new"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(text(*window, "makeStatus").contains(QStringLiteral("Cannot keep"))) << qPrintable(text(*window, "makeStatus"));
    EXPECT_FALSE(QFile::exists(path("zentravo-new")));
}

// A greeting recorded from a test tone: the meter moves, the clock runs,
// and Stop keeps an MP3 that passes the rule of --recording.
TEST_F(CopyWindowTest, RecordedGreetingIsKeptAsMp3)
{
    CopyWindow window(handOff, kSite, kTool, kept(), QStringLiteral("audiotestsrc is-live=true freq=440 volume=0.5"));
    auto *record = part<QPushButton>(&window, "recordButton");
    auto *stop = part<QPushButton>(&window, "stopButton");
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(part<QPushButton>(&window, "playButton")->isEnabled());
    record->click();
    ASSERT_TRUE(stop->isEnabled()) << qPrintable(text(window, "recordingStatus"));
    EXPECT_FALSE(record->isEnabled());
    auto *meter = part<QProgressBar>(&window, "levelMeter");
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return meter->value() > 50; }, 10000)) << meter->value();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return text(window, "recordingTime").startsWith("0:01 of 3:00"); },
                                             10000))
        << qPrintable(text(window, "recordingTime"));
    stop->click();
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !window.missingPieces().contains("the greeting"); }, 10000))
        << qPrintable(text(window, "recordingStatus"));
    EXPECT_TRUE(text(window, "recordingStatus").contains(QStringLiteral("Layer III")))
        << qPrintable(text(window, "recordingStatus"));
    EXPECT_TRUE(record->isEnabled());
    EXPECT_TRUE(part<QPushButton>(&window, "playButton")->isEnabled());
    EXPECT_FALSE(readFile(path("kept/recording.mp3")).isEmpty());
}

// A microphone that delivers nothing (a stalled device): Stop answers at
// once, and the window says so within seconds and takes a new recording,
// whether Stop was pressed or not.
TEST_F(CopyWindowTest, MicrophoneThatSendsNothingIsSaidSo)
{
    for (const bool pressStop : {false, true}) {
        CopyWindow window(handOff, kSite, kTool, kept(),
                          QStringLiteral("appsrc is-live=true format=time "
                                         "caps=audio/x-raw,format=S16LE,rate=44100,channels=1,layout=interleaved"));
        auto *record = part<QPushButton>(&window, "recordButton");
        auto *stop = part<QPushButton>(&window, "stopButton");
        record->click();
        ASSERT_TRUE(stop->isEnabled()) << qPrintable(text(window, "recordingStatus"));
        if (pressStop) {
            stop->click();
            EXPECT_FALSE(stop->isEnabled());
            EXPECT_FALSE(record->isEnabled());
            EXPECT_EQ(text(window, "recordingStatus"), QStringLiteral("Finishing the recording…"));
        }
        ASSERT_TRUE(testsupport::waitInEventLoop([&] { return record->isEnabled(); }, 20000)) << pressStop;
        EXPECT_TRUE(text(window, "recordingStatus").startsWith(QStringLiteral("The microphone sends no sound")))
            << qPrintable(text(window, "recordingStatus"));
        EXPECT_TRUE(window.missingPieces().contains(QStringLiteral("the greeting")));
        EXPECT_FALSE(QFile::exists(path("kept/recording.mp3")));
    }
}

// Cancel stops the tool (which removes what it had written, as its own
// tests show) and gives the window back.
TEST_F(CopyWindowTest, CancelStopsTheToolAndGivesTheWindowBack)
{
    const QString slowTool = path("slow-tool");
    writeFile(slowTool, "#!/bin/sh\nexec sleep 60\n");
    ASSERT_TRUE(QFile::setPermissions(slowTool, QFile::ReadOwner | QFile::ExeOwner));
    CopyWindow window(handOff, kSite, slowTool, kept());
    fillIn(window);
    QSignalSpy failed(&window, &CopyWindow::copyFailed);
    window.makeCopy(CopyMaker::Kind::Package, path("zentravo.deb"), path("copy.deb"));
    auto *cancel = part<QPushButton>(&window, "cancelButton");
    ASSERT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(part<QPushButton>(&window, "makeButton")->isEnabled());
    cancel->click();
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(text(window, "makeStatus"), QStringLiteral("Cancelled; nothing was written."));
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(part<QPushButton>(&window, "makeButton")->isEnabled());
}

// A stand-in for zentravo-brand that has written what a run writes (a
// temporary file beside the output, a folder in its TMPDIR, whose path it
// notes in `marks`), then waits; `onTerm` is what it does at SIGTERM.
QString waitingTool(const QString &folder, const QString &marks, const char *onTerm)
{
    const QString tool = folder + QStringLiteral("/waiting-tool");
    writeFile(tool, QByteArray("#!/bin/sh\n"
                               "while [ $# -gt 1 ]; do [ \"$1\" = --output ] && out=$2; shift; done\n"
                               "tmp=\"$(dirname \"$out\")/.$(basename \"$out\").Ab12Cd\"\n"
                               "mkdir \"$TMPDIR/root\" && touch \"$tmp\"\n"
                               "trap '") + onTerm + QByteArray("' TERM\n"
                               "echo \"$TMPDIR\" > \"") + QFile::encodeName(marks) + QByteArray(".new\"\n"
                               "mv \"") + QFile::encodeName(marks) + QByteArray(".new\" \"") + QFile::encodeName(marks) +
                               QByteArray("\"\n"
                               "while :; do sleep 0.1; done\n"));
    EXPECT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    return tool;
}

// Cancel in the middle: nothing is left beside the output or in the
// temporary folder, even from a tool that ends without its own cleaning up.
// Cancel that comes once the copy is in place (the tool then ends with
// success) reports the copy as made. Closing the window while a copy is
// being made asks, and a Yes cancels and closes once the tool has ended.
TEST_F(CopyWindowTest, CancelAndCloseLeaveNothingOrTellTheCopyMade)
{
    const struct {
        const char *what;
        const char *onTerm;
        bool byClose;
        const char *status;
    } cases[] = {
        {"killed by Cancel", "kill -KILL $$", false, "Cancelled; nothing was written."},
        {"in place at Cancel", "mv \"$tmp\" \"$out\"; exit 0", false, "The copy is made"},
        {"killed by closing", "kill -KILL $$", true, "Cancelled; nothing was written."},
    };
    desktop::MessageBox::setScripted(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString marks = path("tmpdir"), output = path("copy.deb");
        QFile::remove(marks);
        QFile::remove(output);
        CopyWindow window(handOff, kSite, waitingTool(folder.path(), marks, c.onTerm), kept());
        fillIn(window);
        window.show();
        QSignalSpy made(&window, &CopyWindow::copyMade), failed(&window, &CopyWindow::copyFailed);
        window.makeCopy(CopyMaker::Kind::Package, path("zentravo.deb"), output);
        ASSERT_TRUE(testsupport::waitInEventLoop([&] { return QFile::exists(marks); }, 20000));
        const QString tmpdir = QString::fromLocal8Bit(readFile(marks).trimmed());
        ASSERT_TRUE(QFileInfo(tmpdir + "/root").isDir()) << qPrintable(tmpdir);
        if (c.byClose) {
            // No: the copy goes on.
            desktop::MessageBox::setNextAnswer(QMessageBox::No);
            EXPECT_FALSE(window.close());
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(part<QPushButton>(&window, "cancelButton")->isEnabled());
            desktop::MessageBox::setNextAnswer(QMessageBox::Yes);
            window.close();
            ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !window.isVisible(); }, 20000));
        } else {
            part<QPushButton>(&window, "cancelButton")->click();
            ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !made.isEmpty() || !failed.isEmpty(); }, 20000));
        }
        EXPECT_TRUE(text(window, "makeStatus").startsWith(QLatin1String(c.status))) << qPrintable(text(window, "makeStatus"));
        EXPECT_EQ(QFile::exists(output), !made.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(tmpdir)) << "the tool's temporary folder is left";
        EXPECT_EQ(QDir(folder.path()).entryList({".copy.deb.*"}, QDir::Files | QDir::Hidden).size(), 0)
            << "the tool's temporary file is left";
    }
    desktop::MessageBox::setScripted(false);
}

// Preview is the program's own distributor dialog with the copy's pieces.// Preview is the program's own distributor dialog with the copy's pieces.
TEST_F(CopyWindowTest, PreviewShowsTheProgramsDialogWithThePieces)
{
    CopyWindow window(handOff, kSite, kTool, kept());
    fillIn(window);
    part<QPushButton>(&window, "previewButton")->click();
    auto *dialog = part<dialogs::DistributorDialog>(&window, "previewDialog");
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return dialog->isVisible(); }));
    const core::JpegImage photo = part<widgets::JpegPicture>(dialog, "photoView")->image();
    EXPECT_EQ(QSize(photo.width(), photo.height()), dialogs::DistributorDialog::kPhotographSize * 2);
    EXPECT_NEAR(photo.image().pixelColor(113, 129).red(), 200, 8) << "the PNG's red";
    EXPECT_EQ(part<widgets::LetterView>(dialog, "letterView")->toPlainText(), QStringLiteral("Hello,\nwelcome.\n"));
    EXPECT_TRUE(part<QWidget>(dialog, "emailLink")->accessibleName().contains(QStringLiteral("zed@example.com")));

    // A letter the program would refuse at its start (past the capacity
    // once its line ends are CR LF) is refused by the preview as well.
    part<QPlainTextEdit>(&window, "letterEdit")->setPlainText(QString(1'048'576, u'a') + u'\n');
    part<QPushButton>(&window, "previewButton")->click();
    EXPECT_EQ(window.findChild<dialogs::DistributorDialog *>(QStringLiteral("previewDialog")), nullptr);
    EXPECT_TRUE(text(window, "makeStatus").contains(QStringLiteral("Text exceeds memo capacity")))
        << qPrintable(text(window, "makeStatus"));
}

// The address for updates is kept with the rest of the work, and a package
// copy hands it to the tool with the update folder kept beside the work;
// the window then says where to put that folder. A program file has no
// channel.
TEST_F(CopyWindowTest, TheUpdateAddressIsKeptAndGoesWithAPackageCopyOnly)
{
    // A stand-in for the tool: it writes its arguments, one a line, and
    // says what zentravo-brand says of a new key.
    const QString tool = path("brand-stand-in");
    writeFile(tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.arguments\"\n"
                    "echo 'zentravo-brand: made your signing key' >&2\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    const QString address = QStringLiteral("https://www.example.org/zentravo/");
    {
        const auto window = newWindow();
        fillIn(*window);
        part<QLineEdit>(window.get(), "updatesEdit")->setText(address);
    }
    EXPECT_EQ(readFile(path("kept/updates-address.txt")), address.toUtf8() + "\n");

    CopyWindow window(handOff, kSite, tool, kept());
    ASSERT_EQ(part<QLineEdit>(&window, "updatesEdit")->text(), address);
    QSignalSpy made(&window, &CopyWindow::copyMade);
    window.makeCopy(CopyMaker::Kind::Package, path("zentravo.deb"), path("zentravo-zed.deb"));
    ASSERT_TRUE(made.wait(30000)) << qPrintable(text(window, "makeStatus"));
    const QStringList arguments = QString::fromUtf8(readFile(tool + ".arguments")).split(QLatin1Char('\n'));
    const qsizetype at = arguments.indexOf(QStringLiteral("--updates"));
    ASSERT_GE(at, 0) << qPrintable(arguments.join(' '));
    EXPECT_EQ(arguments.value(at + 1), address);
    EXPECT_EQ(arguments.value(at + 2), QStringLiteral("--publish"));
    EXPECT_EQ(arguments.value(at + 3), path("kept/updates"));
    const QString status = text(window, "makeStatus");
    EXPECT_TRUE(status.contains(path("kept/updates")) && status.contains(address)) << qPrintable(status);
    EXPECT_TRUE(status.contains(QStringLiteral("made your signing key"))) << qPrintable(status);

    made.clear();
    window.makeCopy(CopyMaker::Kind::Executable, path("zentravo"), path("zentravo-zed"));
    ASSERT_TRUE(made.wait(30000)) << qPrintable(text(window, "makeStatus"));
    EXPECT_FALSE(readFile(tool + ".arguments").contains("--updates"));
    EXPECT_FALSE(text(window, "makeStatus").contains(address));

    // An empty address is no address: the kept one goes.
    part<QLineEdit>(&window, "updatesEdit")->clear();
    window.makeCopy(CopyMaker::Kind::Package, path("zentravo.deb"), path("zentravo-zed.deb"));
    ASSERT_TRUE(made.wait(30000));
    EXPECT_FALSE(QFile::exists(path("kept/updates-address.txt")));
    EXPECT_FALSE(readFile(tool + ".arguments").contains("--updates"));
}
