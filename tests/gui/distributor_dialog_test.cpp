#include "sound/RecordingPlayer.h"
#include "widgets/JpegPicture.h"
#include "widgets/LetterView.h"
#include "widgets/MailLink.h"
#include "desktop/MessageBox.h"
#include "widgets/PictureButton.h"
#include "dialogs/DistributorDialog.h"
#include "windows/MainWindow.h"

#include "BarePlaybin.h"
#include "FakeAudioSink.h"
#include "PlayerStates.h"
#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using testsupport::part;
using desktop::MessageBox;
using dialogs::DistributorDialog;
using windows::MainWindow;
using State = sound::RecordingPlayer::State;
using testsupport::Content;
using testsupport::ProgramFixture;
using testsupport::errorTexts;
namespace FakeAudioSink = testsupport::FakeAudioSink;

namespace {

// Builds the program with the given content and looks up the parts that the tests use. Derived
// fixtures pass other content to the constructor, because the program has already been built when
// their own bodies run.
class DistributorDialogTest : public ::testing::Test {
protected:
    explicit DistributorDialogTest(const Content &content = Content::sample())
    {
        // Comes before the program is built, so that the player is created with the fake sink
        // already in place.
        FakeAudioSink::install();
        program.emplace(content);
        window = &program->mainWindow();
        dialog = window->distributorDialog();
        player = part<sound::RecordingPlayer>(dialog, "recordingPlayer");
        // Attached to the player before a test can click anything, so that no early state change
        // is missed.
        playerStates.emplace(player);
    }
    // Ends the program while playerStates still exists. Left to the order of the members,
    // playerStates, declared last, would be destroyed first, with the player still alive.
    ~DistributorDialogTest() override { program.reset(); }

    bool reaches(State state) { return playerStates->reaches(state); }

    // The dialog as the toolbar command shows it, drawn.
    void showDialog()
    {
        // Goes through the main window's button and not show(), so the dialog opens as it does for
        // a user. A failed wait leaves only this helper; the calling test runs on.
        window->findChild<widgets::PictureButton *>(QStringLiteral("distributorButton"))->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::processEvents();
    }

    // Clicks a button, answering the error box it may raise; the texts of the
    // boxes it raised.
    QStringList clickAnswering(QAbstractButton *button)
    {
        // The list of boxes grows over the whole test, so its size before the click marks where
        // this click's boxes begin.
        const size_t before = MessageBox::shown().size();
        // Has to be set before the click, since a box may open inside it with nobody there to
        // press OK. It is cleared afterwards so that it cannot answer some later box.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        button->click();
        // Lets events posted by the click run, so that a box they raise is still answered and
        // counted.
        QApplication::processEvents();
        MessageBox::clearNextAnswer();
        QStringList texts;
        // With two boxes shown earlier and one raised now, the loop starts at index 2 and returns
        // a list of one text; an empty list means that the click raised none.
        for (size_t i = before; i < MessageBox::shown().size(); ++i)
            texts << MessageBox::shown()[i].text;
        return texts;
    }

    // What Play opens: the sound file this run wrote, held open.
    QString written() const { return window->content().soundFile.playPath(); }

    // Optional so that it can be built after the sink is installed and ended early in the
    // destructor. The three plain pointers below own nothing and are invalid once it is reset.
    std::optional<ProgramFixture> program;
    MainWindow *window = nullptr;
    DistributorDialog *dialog = nullptr;
    sound::RecordingPlayer *player = nullptr;
    std::optional<testsupport::PlayerStates> playerStates;
};

TEST_F(DistributorDialogTest, LayoutCaptionsHintsAndTabOrder)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Distributor/Upline"));
    EXPECT_EQ(dialog->size(), QSize(405, 247));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->isVisible());

    struct Control {
        QWidget *widget;
        QRect bounds;
        QString hint;
        bool handCursor;
    };
    // Bounds are relative to the parent, so the photo and letter views start at 0, 0 inside frames
    // of the same size. The speaker picture reaches from x 7 to 48 and the Play button starts at
    // 43: they overlap by 5 pixels, which is why their stacking order is checked below.
    const Control controls[] = {
        {part<QLabel>(dialog, "speakerPicture"), {7, 182, 41, 33}, QStringLiteral("Listen Sound From Upline"), false},
        {part<widgets::PictureButton>(dialog, "playButton"), {43, 184, 25, 33}, QStringLiteral("Play Sound From Upline"), true},
        {part<widgets::PictureButton>(dialog, "pauseButton"), {69, 184, 25, 33}, QStringLiteral("Pause"), true},
        {part<widgets::PictureButton>(dialog, "stopButton"), {94, 184, 25, 33}, QStringLiteral("Stop"), true},
        {part<QFrame>(dialog, "photoFrame"), {8, 40, 113, 129}, {}, false},
        {part<widgets::JpegPicture>(dialog, "photoView"), {0, 0, 113, 129}, {}, false},
        {part<QFrame>(dialog, "letterFrame"), {128, 40, 273, 129}, {}, false},
        {part<widgets::LetterView>(dialog, "letterView"), {0, 0, 273, 129}, {}, false},
        {part<QPushButton>(dialog, "closeButton"), {200, 192, 73, 33}, QStringLiteral("Close"), true},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.widget->metaObject()->className() + std::string(" ") + c.hint.toStdString());
        EXPECT_EQ(c.widget->geometry(), c.bounds);
        EXPECT_EQ(c.widget->toolTip(), c.hint);
        // Compares both ways, so a hand cursor on a control that should not have one fails as
        // well.
        EXPECT_EQ(c.widget->cursor().shape() == Qt::PointingHandCursor, c.handCursor);
    }
    EXPECT_EQ(part<widgets::JpegPicture>(dialog, "photoView")->parentWidget(), part<QFrame>(dialog, "photoFrame"));
    EXPECT_EQ(part<widgets::LetterView>(dialog, "letterView")->parentWidget(), part<QFrame>(dialog, "letterFrame"));
    // The Play button lies above the speaker's right edge.
    EXPECT_GT(dialog->children().indexOf(part<widgets::PictureButton>(dialog, "playButton")), dialog->children().indexOf(part<QLabel>(dialog, "speakerPicture")));

    EXPECT_EQ(part<QLabel>(dialog, "titleLabel")->text(), QStringLiteral("Distributor/Upline :"));
    EXPECT_EQ(part<QLabel>(dialog, "titleLabel")->pos(), QPoint(8, 8));
    EXPECT_EQ(part<widgets::MailLink>(dialog, "emailLink")->pos(), QPoint(144, 8));
    EXPECT_TRUE(part<QLabel>(dialog, "titleLabel")->toolTip().isEmpty());
    EXPECT_EQ(part<widgets::MailLink>(dialog, "emailLink")->toolTip(), QStringLiteral("Email To Upline"));
    EXPECT_EQ(part<widgets::MailLink>(dialog, "emailLink")->cursor().shape(), Qt::PointingHandCursor);
    // The cast gives both entries the same pointer type, which the braced list needs.
    for (QLabel *label : {part<QLabel>(dialog, "titleLabel"), static_cast<QLabel *>(part<widgets::MailLink>(dialog, "emailLink"))}) {
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->font().bold());
    }
    // The colours the controls draw their text and background in.
    const auto drawn = [](QWidget *w, QPalette::ColorRole role) { return w->palette().color(role); };
    EXPECT_EQ(drawn(part<QLabel>(dialog, "titleLabel"), part<QLabel>(dialog, "titleLabel")->foregroundRole()), QColor(0, 128, 128));
    EXPECT_EQ(drawn(part<widgets::MailLink>(dialog, "emailLink"), part<widgets::MailLink>(dialog, "emailLink")->foregroundRole()), QColor(0, 0, 255));
    // A text edit paints on its viewport, so the viewport supplies the colour role, while the
    // palette asked is that of the view itself.
    EXPECT_EQ(drawn(part<widgets::LetterView>(dialog, "letterView"), part<widgets::LetterView>(dialog, "letterView")->viewport()->foregroundRole()), QColor(Qt::white));
    EXPECT_EQ(drawn(part<widgets::LetterView>(dialog, "letterView"), part<widgets::LetterView>(dialog, "letterView")->viewport()->backgroundRole()), QColor(0, 128, 128));
    EXPECT_TRUE(part<widgets::LetterView>(dialog, "letterView")->isReadOnly());
    EXPECT_EQ(part<widgets::LetterView>(dialog, "letterView")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(part<widgets::LetterView>(dialog, "letterView")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(part<QPushButton>(dialog, "closeButton")->text(), QStringLiteral("Close"));

    // The letter takes the focus first and the Close button second; the
    // recording's buttons and the mail link follow for the keyboard.
    QList<QWidget *> tabStops;
    // The focus chain is a ring through all the dialog's widgets, so the walk ends on coming back
    // to the dialog. Labels and frames that Tab does not stop at are filtered out. The dialog is
    // still hidden here, so isVisible() would be false for each of them; isVisibleTo() asks
    // whether they would show along with it.
    for (QWidget *w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(dialog) && w->isEnabled())
            tabStops << w;
    EXPECT_EQ(tabStops, (QList<QWidget *>{part<widgets::LetterView>(dialog, "letterView"), part<QPushButton>(dialog, "closeButton"), part<widgets::PictureButton>(dialog, "playButton"),
                                          part<widgets::PictureButton>(dialog, "pauseButton"), part<widgets::PictureButton>(dialog, "stopButton"), part<widgets::MailLink>(dialog, "emailLink")}));
}

TEST_F(DistributorDialogTest, ShowsTheContentTheMainWindowHolds)
{
    // The expected letter comes from the data file itself. That file must contain CR LF, which is
    // checked first, or the comparison of line breaks would prove nothing.
    const QString letter = QString::fromUtf8(testsupport::readFile(testsupport::distributorFile(QStringLiteral("letter.txt"))));
    EXPECT_EQ(window->content().letter, letter);
    EXPECT_TRUE(letter.contains(QLatin1String("\r\n")));
    // Each CR LF a line break, no more.
    EXPECT_EQ(part<widgets::LetterView>(dialog, "letterView")->toPlainText(), QString(letter).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // Not being empty is checked first, so that the test cannot pass with two empty pictures. The
    // view then has to share the main window's photograph, not hold another that looks the same.
    const core::JpegImage photo = part<widgets::JpegPicture>(dialog, "photoView")->image();
    EXPECT_FALSE(photo.empty());
    EXPECT_TRUE(photo.shares(window->content().photograph));

    // Unchanged, a final line break included.
    EXPECT_EQ(part<widgets::MailLink>(dialog, "emailLink")->text(), QStringLiteral("anna.sample@zentravo.test\r\n"));
    EXPECT_EQ(part<widgets::MailLink>(dialog, "emailLink")->text(), window->content().emailText);

    showDialog();
    EXPECT_TRUE(MessageBox::shown().empty());
}

class DistributorDialogWithoutPhotoTest : public DistributorDialogTest {
protected:
    // withoutPhoto() is static because it runs for the base constructor's argument, before this
    // object's own part exists.
    DistributorDialogWithoutPhotoTest() : DistributorDialogTest(withoutPhoto()) {}
    static Content withoutPhoto()
    {
        Content content = Content::sample();
        // A photograph of zero bytes, as opposed to none at all.
        content.photo = QByteArray();
        return content;
    }
};

TEST_F(DistributorDialogWithoutPhotoTest, EmptyPhotographIsReportedOnceWhenFirstDrawn)
{
    // The empty picture alone raises nothing, even after pending events have run; the report waits
    // for the first drawing.
    EXPECT_TRUE(part<widgets::JpegPicture>(dialog, "photoView")->image().empty());
    QApplication::processEvents();
    EXPECT_TRUE(MessageBox::shown().empty()) << "reported before the dialog was drawn";

    // Set before the dialog is shown, because the box opens while the picture is being drawn.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    showDialog();
    ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::shown().empty(); }));
    // Two forced repaints and a hide and show in between give the view several more chances to
    // report again; the count of one below rules that out.
    part<widgets::JpegPicture>(dialog, "photoView")->repaint();
    dialog->hide();
    dialog->showOverMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    part<widgets::JpegPicture>(dialog, "photoView")->repaint();
    QApplication::processEvents();
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_EQ(MessageBox::shown()[0].text, QStringLiteral("JPEG error #42."));
}

// With nothing open, Pause and Stop raise an error box each, and neither of them opens anything.
// The second half runs through the whole cycle of states to show that the errors left the player
// usable.
TEST_F(DistributorDialogTest, PauseOrStopBeforePlayShowsTheDeviceErrorAndTheDialogGoesOn)
{
    showDialog();
    const QString noDevice = QStringLiteral("No MCI device open.");
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "pauseButton")), QStringList{noDevice});
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")), QStringList{noDevice});
    EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Kind::Error);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(player->isOpen());

    // Every button still works: Pause toggles between pause and resume.
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    // The player is given the path of the file held open by this run, not the name in the start
    // folder.
    EXPECT_EQ(player->path(), written());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "pauseButton")).isEmpty());
    // The player answers with the new state as soon as the click returns. The wait that follows
    // lets the pause take effect before the next click, which would otherwise act on a change
    // still under way.
    EXPECT_EQ(player->state(), State::Paused);
    ASSERT_TRUE(reaches(State::Paused));
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "pauseButton")).isEmpty());
    EXPECT_EQ(player->state(), State::Playing);
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));
    // Stop ends the playing but keeps the recording open, which is why a later Pause or Stop no
    // longer reports a missing device.
    EXPECT_TRUE(player->isOpen());
    // Checked over the whole test: the two early clicks account for all the boxes.
    EXPECT_EQ(errorTexts(), (QStringList{noDevice, noDevice}));
}

// The recording made ready after the start changes nothing the user sees:
// nothing is open until Play, which plays it from its beginning.
TEST_F(DistributorDialogTest, RecordingPreparedAfterTheStartOpensOnlyAtPlay)
{
    // Created before the preparation starts, so that the signal cannot come unseen.
    QSignalSpy prepared(player, &sound::RecordingPlayer::prepared);
    dialog->prepareRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.count() == 1; }, 15000));
    showDialog();
    // Preparing is not opening: Stop gives the same error as if nothing had been readied.
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")), QStringList{QStringLiteral("No MCI device open.")});
    EXPECT_FALSE(player->isOpen());

    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    EXPECT_EQ(player->path(), written());
    ASSERT_TRUE(reaches(State::Playing));
    // A small position shows that the prepared recording starts at its beginning and has not been
    // running since it was readied.
    EXPECT_LT(player->position(), 500);
    EXPECT_EQ(FakeAudioSink::live(), 1);
}

// The start readies nothing of the recording: its first showing does, and
// a Play pressed at once, while it is being readied, plays it on one
// output and one stream.
TEST_F(DistributorDialogTest, TheFirstShowingReadiesTheRecordingAndAnImmediatePlayUsesOneStream)
{
    QSignalSpy prepared(player, &sound::RecordingPlayer::prepared);
    // The signal is emitted by hand to stand for the end of the start. Nothing may be prepared
    // because of it.
    emit window->startPagesLoaded();
    // Passes when nothing happens, so it takes the full 300 milliseconds each time.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !prepared.isEmpty(); }, 300));
    EXPECT_EQ(FakeAudioSink::live(), 0);

    // Restarts the count of the highest number of streams, so that it covers the showing and the
    // Play below and nothing earlier.
    FakeAudioSink::forgetMostStreams();
    showDialog();
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_LT(player->position(), 500);
    EXPECT_EQ(FakeAudioSink::live(), 1);
    // live() tells how many there are now; this also catches a second stream that was opened and
    // closed again in between.
    EXPECT_EQ(FakeAudioSink::mostStreamsAtOnce(), 1);
}

TEST_F(DistributorDialogTest, PlayKeepsToTheRecordingThisRunWroteWhateverBecameOfTheName)
{
    showDialog();
    // The sample content has a recording, so the optional can be read directly.
    const QByteArray recording = *Content::sample().recording;
    // Another copy started in the same folder replaces the name; then it
    // closes and deletes it.
    const QString other = program->startDirectory() + QStringLiteral("/other.mp3");
    // The other file is written beside the sound file and then renamed over it. Within one folder
    // this swaps the file behind the name in one step, while the file this run holds open keeps
    // its bytes.
    testsupport::writeFile(other, "another copy's recording");
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(program->soundFile()).constData()),
              0);
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    EXPECT_EQ(testsupport::readFile(player->path()), recording);
    ASSERT_TRUE(reaches(State::Playing));
    // Now the name is gone altogether, and the second Play has to find the recording without it.
    ASSERT_TRUE(QFile::remove(program->soundFile()));
    // Forgets the state recorded for the first Play, so that the next wait has to see the second
    // one start.
    playerStates->last.reset();
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    EXPECT_EQ(testsupport::readFile(player->path()), recording);
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_EQ(FakeAudioSink::live(), 1);
    EXPECT_TRUE(MessageBox::shown().empty());
}

// A start that wrote no sound file plays whatever the name holds, as before.
class DistributorDialogWithoutRecordingTest : public DistributorDialogTest {
protected:
    DistributorDialogWithoutRecordingTest() : DistributorDialogTest(withoutRecording()) {}
    static Content withoutRecording()
    {
        Content content = Content::sample();
        // Absent and not merely empty: with no such resource the start has nothing to write.
        content.recording.reset();
        return content;
    }
};

TEST_F(DistributorDialogWithoutRecordingTest, PlayWithoutTheSoundFileShowsTheLayersTextAndLeavesNoDevice)
{
    // The whole test rests on this. If a sound file had been written, Play would open that one and
    // never turn to the name.
    ASSERT_FALSE(window->content().soundFile.isWritten());
    showDialog();
    // Known at Play, before anything plays.
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")), QStringList{QStringLiteral("Resource not found.")});
    // The failed Play leaves nothing open, so Pause and Stop below behave as they do before a
    // first Play.
    EXPECT_FALSE(player->isOpen());
    // With no file written by this run, the player gets the plain name in the start folder.
    EXPECT_EQ(player->path(), program->soundFile());

    const QString noDevice = QStringLiteral("No MCI device open.");
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "pauseButton")), QStringList{noDevice});
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")), QStringList{noDevice});
    // Closing with no device open is no error, unlike Pause and Stop.
    EXPECT_TRUE(clickAnswering(part<QPushButton>(dialog, "closeButton")).isEmpty());
    EXPECT_FALSE(dialog->isVisible());

    // A file put there later is played by its name.
    testsupport::writeFile(program->soundFile(), *Content::sample().recording);
    showDialog();
    // Three boxes have been raised by now, one from Play and one each from Pause and Stop; the
    // last check is that the number does not grow.
    const size_t boxes = MessageBox::shown().size();
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_EQ(player->path(), program->soundFile());
    EXPECT_EQ(MessageBox::shown().size(), boxes);
}

// The sample content with the recording of a test data file.
Content sampleWithRecording(const QString &audioFile)
{
    Content content = Content::sample();
    // Replaces the recording alone, so the letter, photograph and address stay those of the
    // sample.
    content.recording = testsupport::readFile(testsupport::testData(QStringLiteral("audio/") + audioFile));
    return content;
}

// A recording GStreamer cannot play (bytes no GStreamer takes for any
// stream): the failure is found after Play has returned and shown in the
// same error box, in GStreamer's own words; nothing is open afterwards.
class DistributorDialogDamagedRecordingTest : public DistributorDialogTest {
protected:
    DistributorDialogDamagedRecordingTest() : DistributorDialogTest(sampleWithRecording(QStringLiteral("zeroed.mp3"))) {}
};

TEST_F(DistributorDialogDamagedRecordingTest, PlayShowsTheLayersTextThenNoDeviceIsOpen)
{
    showDialog();
    // clickAnswering() would not do here: it withdraws its answer after one round of events, while
    // this failure may come later. The answer therefore stays set until a box has appeared.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    part<widgets::PictureButton>(dialog, "playButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::shown().empty(); }));
    MessageBox::clearNextAnswer();
    // The expected text is obtained by playing the same file with a bare playbin, so the test does
    // not depend on the wording of the installed GStreamer.
    const QString gstreamersText = testsupport::barePlaybinError(testsupport::testData(QStringLiteral("audio/zeroed.mp3")));
    // Without this check a reference run that failed to report anything would go unnoticed.
    ASSERT_FALSE(gstreamersText.isEmpty());
    EXPECT_EQ(errorTexts(), QStringList{gstreamersText});
    EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Kind::Error);
    EXPECT_FALSE(player->isOpen());
    EXPECT_EQ(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")), QStringList{QStringLiteral("No MCI device open.")});
    EXPECT_TRUE(clickAnswering(part<QPushButton>(dialog, "closeButton")).isEmpty());
    // The output may be released a little after the box is answered, hence the wait and not a
    // direct comparison.
    EXPECT_TRUE(QTest::qWaitFor([] { return FakeAudioSink::live() == 0; }));
}

// A recording of a few seconds, played to its end.
class DistributorDialogShortRecordingTest : public DistributorDialogTest {
protected:
    DistributorDialogShortRecordingTest() : DistributorDialogTest(sampleWithRecording(QStringLiteral("short.mp3"))) {}
};

TEST_F(DistributorDialogShortRecordingTest, EndOfRecordingShowsNothingThenPauseDoesNothingAndStopIsSilent)
{
    showDialog();
    // Has to exist before Play; the recording is short, and its end is signalled once.
    QSignalSpy ended(player, &sound::RecordingPlayer::ended);
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 15000));
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "pauseButton")).isEmpty());
    // Pause resumes a paused recording, but one that has ended stays stopped.
    EXPECT_EQ(player->state(), State::Stopped);
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")).isEmpty());
    // Reaching the end does not close the recording, so the Stop above had a device and raised no
    // error.
    EXPECT_TRUE(player->isOpen());
    EXPECT_TRUE(MessageBox::shown().empty());

    // Play starts it again from the beginning.
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "playButton")).isEmpty());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_LT(player->position(), 1000);
}

// Covers both ways of closing, the button and the window's own close. Nothing was played, so
// closing must neither report a missing device nor open one.
TEST_F(DistributorDialogTest, ClosingBeforePlayHidesWithoutAMessage)
{
    showDialog();
    part<QPushButton>(dialog, "closeButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    // The title bar's close box.
    showDialog();
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(MessageBox::shown().empty());
    EXPECT_FALSE(player->isOpen());
    // Closing hides the dialog and does not delete it; the main window keeps handing out the same
    // object, on which the fixture's pointers depend.
    EXPECT_EQ(window->distributorDialog(), dialog);
}

TEST_F(DistributorDialogTest, PlayStartsAfreshEachTimeAndClosingStops)
{
    showDialog();
    part<widgets::PictureButton>(dialog, "playButton")->click();
    EXPECT_EQ(player->path(), written());
    ASSERT_TRUE(reaches(State::Playing));
    // The first playing has to get past 300 before Play is pressed again. The later check for a
    // position below 300 then proves a new start and not a recording that simply went on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->position() > 300; }));

    // Play again: the old recording is closed, the new one plays from its start.
    QSignalSpy states(player, &sound::RecordingPlayer::stateChanged);
    part<widgets::PictureButton>(dialog, "playButton")->click();
    ASSERT_TRUE(reaches(State::Playing));
    // The spy was created after the first Play, so its first entry belongs to the second one: the
    // old recording is closed before the new one opens.
    EXPECT_EQ(states.front().front().value<State>(), State::Closed);
    EXPECT_LT(player->position(), 300);
    // The old output may take a moment to go away, so for a short time there can be two.
    EXPECT_TRUE(QTest::qWaitFor([] { return FakeAudioSink::live() == 1; }));

    part<QPushButton>(dialog, "closeButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    // Closing the dialog acts like Stop: the sound ends, but the recording stays open.
    EXPECT_EQ(player->state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_TRUE(player->isOpen());

    // Shown again: the recording stayed open and stopped; Pause does
    // nothing, Stop shows nothing.
    showDialog();
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "pauseButton")).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    EXPECT_TRUE(clickAnswering(part<widgets::PictureButton>(dialog, "stopButton")).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    // Hiding and showing again kept the one output and did not add another.
    EXPECT_EQ(FakeAudioSink::live(), 1);
    EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(DistributorDialogTest, MailLabelClickHandsTheEncodedAddressToTheDesktopOnce)
{
    showDialog();
    // Without a second click a link that worked a single time would pass. Two clicks have to give
    // exactly two entries, one for each.
    QTest::mouseClick(part<widgets::MailLink>(dialog, "emailLink"), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(part<widgets::MailLink>(dialog, "emailLink"), Qt::LeftButton, {}, QPoint(4, 4));
    const QString address = QStringLiteral("mailto:anna.sample@zentravo.test");
    // The label's text ends in CR LF, as stored; the address handed over does not.
    EXPECT_EQ(program->shellOpened, (QStringList{address, address}));
    // A right click is no click.
    QTest::mouseClick(part<widgets::MailLink>(dialog, "emailLink"), Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(program->shellOpened.size(), 2);
    EXPECT_TRUE(MessageBox::shown().empty());
}

// A stored address that tries to add a header stays one encoded address.
class DistributorDialogHostileAddressTest : public DistributorDialogTest {
protected:
    DistributorDialogHostileAddressTest() : DistributorDialogTest(hostile()) {}
    static Content hostile()
    {
        Content content = Content::sample();
        // In a mailto address a question mark starts the header fields, so if passed on unchanged
        // this text would add a bcc recipient to the mail.
        content.email = QByteArray("other@zentravo.test?bcc=x@evil.test\r\n");
        return content;
    }
};

TEST_F(DistributorDialogHostileAddressTest, MailLabelClickKeepsTheAddressWhole)
{
    showDialog();
    QTest::mouseClick(part<widgets::MailLink>(dialog, "emailLink"), Qt::LeftButton, {}, QPoint(4, 4));
    // The question mark is encoded as %3F, which makes the bcc part plain characters of one
    // address. The at signs and the equals sign stay as they are, and the final line break is
    // dropped.
    EXPECT_EQ(program->shellOpened, QStringList{QStringLiteral("mailto:other@zentravo.test%3Fbcc=x@evil.test")});
}

} // namespace
