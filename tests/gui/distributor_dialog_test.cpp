#include "dialogs/db/Tdistributor_form.h"
#include "main_window/TForm1.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "platform/SpeedButton.h"
#include "sound/RecordingPlayer.h"

#include "FakeAudioSink.h"
#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using platform::MessageBox;
using State = sound::RecordingPlayer::State;
using testsupport::Content;
using testsupport::ProgramFixture;
using testsupport::waitFor;
namespace FakeAudioSink = testsupport::FakeAudioSink;

namespace {

class DistributorDialogTest : public ::testing::Test {
protected:
    explicit DistributorDialogTest(const Content &content = Content::sample())
    {
        FakeAudioSink::install();
        program.emplace(content);
        dialog = distributor_form;
        player = dialog->recordingPlayer;
        QObject::connect(player, &sound::RecordingPlayer::stateChanged, [this](State state) { reached = state; });
    }
    ~DistributorDialogTest() override { program.reset(); }

    // Waits until the player's pipeline has reached the state: a failure
    // GStreamer finds comes before that.
    bool reaches(State state) { return waitFor([&] { return reached == state; }); }

    // The dialog as the toolbar command shows it, drawn.
    void showDialog()
    {
        Form1->SpeedButton2->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::processEvents();
    }

    // Clicks a button, answering the error box it may raise; the texts of the
    // boxes it raised.
    QStringList clickAnswering(QAbstractButton *button)
    {
        const size_t before = MessageBox::shown().size();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        button->click();
        QApplication::processEvents();
        MessageBox::clearNextAnswer();
        QStringList texts;
        for (size_t i = before; i < MessageBox::shown().size(); ++i)
            texts << MessageBox::shown()[i].text;
        return texts;
    }

    // What Play opens: the sound file this run wrote, held open.
    static QString written() { return Form1->writtenSoundFile()->readPath(); }

    static QStringList errorTexts()
    {
        QStringList texts;
        for (const auto &box : MessageBox::shown())
            texts << box.text;
        return texts;
    }

    std::optional<ProgramFixture> program;
    Tdistributor_form *dialog = nullptr;
    sound::RecordingPlayer *player = nullptr;
    std::optional<State> reached;
};

TEST_F(DistributorDialogTest, LayoutCaptionsHintsAndTabOrder)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Distributor/Upline"));
    EXPECT_EQ(dialog->size(), QSize(405, 247));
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
    const Control controls[] = {
        {dialog->Image2, {7, 182, 41, 33}, QStringLiteral("Listen Sound From Upline"), false},
        {dialog->SpeedButton1, {43, 184, 25, 33}, QStringLiteral("Play Sound From Upline"), true},
        {dialog->SpeedButton2, {69, 184, 25, 33}, QStringLiteral("Pause"), true},
        {dialog->SpeedButton3, {94, 184, 25, 33}, QStringLiteral("Stop"), true},
        {dialog->Panel1, {8, 40, 113, 129}, {}, false},
        {dialog->Image1, {0, 0, 113, 129}, {}, false},
        {dialog->Panel2, {128, 40, 273, 129}, {}, false},
        {dialog->Memo1, {0, 0, 273, 129}, {}, false},
        {dialog->Button1, {200, 192, 73, 33}, QStringLiteral("Close"), true},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.widget->metaObject()->className() + std::string(" ") + c.hint.toStdString());
        EXPECT_EQ(c.widget->geometry(), c.bounds);
        EXPECT_EQ(c.widget->toolTip(), c.hint);
        EXPECT_EQ(c.widget->cursor().shape() == Qt::PointingHandCursor, c.handCursor);
    }
    EXPECT_EQ(dialog->Image1->parentWidget(), dialog->Panel1);
    EXPECT_EQ(dialog->Memo1->parentWidget(), dialog->Panel2);
    // The Play button lies above the speaker's right edge.
    EXPECT_GT(dialog->children().indexOf(dialog->SpeedButton1), dialog->children().indexOf(dialog->Image2));

    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("Distributor/Upline :"));
    EXPECT_EQ(dialog->Label1->pos(), QPoint(8, 8));
    EXPECT_EQ(dialog->Label2->pos(), QPoint(144, 8));
    EXPECT_TRUE(dialog->Label1->toolTip().isEmpty());
    EXPECT_EQ(dialog->Label2->toolTip(), QStringLiteral("Email To Upline"));
    EXPECT_EQ(dialog->Label2->cursor().shape(), Qt::PointingHandCursor);
    for (auto *label : {dialog->Label1, dialog->Label2}) {
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->font().bold());
    }
    // The colours the controls draw their text and background in.
    const auto drawn = [](QWidget *w, QPalette::ColorRole role) { return w->palette().color(role); };
    EXPECT_EQ(drawn(dialog->Label1, dialog->Label1->foregroundRole()), QColor(0, 128, 128));
    EXPECT_EQ(drawn(dialog->Label2, dialog->Label2->foregroundRole()), QColor(0, 0, 255));
    EXPECT_EQ(drawn(dialog->Memo1, dialog->Memo1->viewport()->foregroundRole()), QColor(Qt::white));
    EXPECT_EQ(drawn(dialog->Memo1, dialog->Memo1->viewport()->backgroundRole()), QColor(0, 128, 128));
    EXPECT_TRUE(dialog->Memo1->isReadOnly());
    EXPECT_EQ(dialog->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(dialog->Button1->text(), QStringLiteral("Close"));

    // Memo1 takes the focus first, the Close button second, and nothing else does.
    QList<QWidget *> tabStops;
    for (QWidget *w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(dialog) && w->isEnabled())
            tabStops << w;
    EXPECT_EQ(tabStops, (QList<QWidget *>{dialog->Memo1, dialog->Button1}));
}

TEST_F(DistributorDialogTest, CreationCopiesTheContentHolderOnce)
{
    const QString letter = QString::fromUtf8(testsupport::readFile(testsupport::distributorFile(QStringLiteral("letter.txt"))));
    EXPECT_EQ(dialog->Memo1->text(), Form1->Memo1->text());
    EXPECT_TRUE(dialog->Memo1->text().contains(QLatin1String("\r\n")));
    EXPECT_EQ(dialog->Memo1->text(), letter);

    const core::JpegImage photo = dialog->Image1->jpeg();
    EXPECT_FALSE(photo.empty());
    EXPECT_TRUE(photo.shares(Form1->Image1->jpeg()));

    EXPECT_EQ(dialog->Label2->text(), QStringLiteral("anna.sample@zentravo.test\r\n"));
    EXPECT_EQ(dialog->Label2->text(), Form1->Memo2->text());

    // Later changes in the content holder do not reach the dialog.
    Form1->Memo1->setText(QStringLiteral("another letter"));
    Form1->Memo2->setText(QStringLiteral("other@zentravo.test"));
    showDialog();
    EXPECT_EQ(dialog->Memo1->text(), letter);
    EXPECT_EQ(dialog->Label2->text(), QStringLiteral("anna.sample@zentravo.test\r\n"));
    EXPECT_TRUE(MessageBox::shown().empty());
}

class DistributorDialogWithoutPhotoTest : public DistributorDialogTest {
protected:
    DistributorDialogWithoutPhotoTest() : DistributorDialogTest(withoutPhoto()) {}
    static Content withoutPhoto()
    {
        Content content = Content::sample();
        content.photo = QByteArray();
        return content;
    }
};

TEST_F(DistributorDialogWithoutPhotoTest, EmptyPhotographIsReportedOnceWhenFirstDrawn)
{
    EXPECT_TRUE(dialog->Image1->jpeg().empty());
    QApplication::processEvents();
    EXPECT_TRUE(MessageBox::shown().empty()) << "reported before the dialog was drawn";

    MessageBox::setNextAnswer(QMessageBox::Ok);
    showDialog();
    ASSERT_TRUE(waitFor([] { return !MessageBox::shown().empty(); }));
    dialog->Image1->repaint();
    dialog->hide();
    dialog->showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->Image1->repaint();
    QApplication::processEvents();
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_EQ(MessageBox::shown()[0].text, QStringLiteral("JPEG error #42."));
}

TEST_F(DistributorDialogTest, PauseOrStopBeforePlayShowsTheDeviceErrorAndTheDialogGoesOn)
{
    showDialog();
    const QString noDevice = QStringLiteral("No MCI device open.");
    EXPECT_EQ(clickAnswering(dialog->SpeedButton2), QStringList{noDevice});
    EXPECT_EQ(clickAnswering(dialog->SpeedButton3), QStringList{noDevice});
    EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Kind::Error);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(player->isOpen());

    // Every button still works: Pause toggles between pause and resume.
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton1).isEmpty());
    EXPECT_EQ(player->path(), written());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton2).isEmpty());
    EXPECT_EQ(player->state(), State::Paused);
    ASSERT_TRUE(reaches(State::Paused));
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton2).isEmpty());
    EXPECT_EQ(player->state(), State::Playing);
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton3).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_TRUE(player->isOpen());
    EXPECT_EQ(errorTexts(), (QStringList{noDevice, noDevice}));
}

TEST_F(DistributorDialogTest, PlayKeepsToTheRecordingThisRunWroteWhateverBecameOfTheName)
{
    showDialog();
    const QByteArray recording = *Content::sample().recording;
    // Another copy started in the same folder replaces the name; then it
    // closes and deletes it.
    const QString other = program->startDirectory() + QStringLiteral("/other.mp3");
    testsupport::writeFile(other, "another copy's recording");
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(program->soundFile()).constData()),
              0);
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton1).isEmpty());
    EXPECT_EQ(testsupport::readFile(player->path()), recording);
    ASSERT_TRUE(reaches(State::Playing));
    ASSERT_TRUE(QFile::remove(program->soundFile()));
    reached.reset();
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton1).isEmpty());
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
        content.recording.reset();
        return content;
    }
};

TEST_F(DistributorDialogWithoutRecordingTest, PlayWithoutTheSoundFileShowsTheLayersTextAndLeavesNoDevice)
{
    ASSERT_EQ(Form1->writtenSoundFile(), nullptr);
    showDialog();
    // Known at Play, before anything plays.
    EXPECT_EQ(clickAnswering(dialog->SpeedButton1), QStringList{QStringLiteral("Resource not found.")});
    EXPECT_FALSE(player->isOpen());
    EXPECT_EQ(player->path(), program->soundFile());

    const QString noDevice = QStringLiteral("No MCI device open.");
    EXPECT_EQ(clickAnswering(dialog->SpeedButton2), QStringList{noDevice});
    EXPECT_EQ(clickAnswering(dialog->SpeedButton3), QStringList{noDevice});
    EXPECT_TRUE(clickAnswering(dialog->Button1).isEmpty());
    EXPECT_FALSE(dialog->isVisible());

    // A file put there later is played by its name.
    testsupport::writeFile(program->soundFile(), *Content::sample().recording);
    showDialog();
    const size_t boxes = MessageBox::shown().size();
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton1).isEmpty());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_EQ(player->path(), program->soundFile());
    EXPECT_EQ(MessageBox::shown().size(), boxes);
}

// A recording GStreamer cannot play: the failure is found after Play has
// returned and shown in the same error box; nothing is open afterwards.
class DistributorDialogDamagedRecordingTest : public DistributorDialogTest {
protected:
    DistributorDialogDamagedRecordingTest() : DistributorDialogTest(damaged()) {}
    static Content damaged()
    {
        Content content = Content::sample();
        content.recording = testsupport::readFile(testsupport::testData(QStringLiteral("audio/damaged.mp3")));
        return content;
    }
};

TEST_F(DistributorDialogDamagedRecordingTest, PlayShowsTheLayersTextThenNoDeviceIsOpen)
{
    showDialog();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    dialog->SpeedButton1->click();
    ASSERT_TRUE(waitFor([] { return !MessageBox::shown().empty(); }));
    MessageBox::clearNextAnswer();
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("Could not determine type of stream.")});
    EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Kind::Error);
    EXPECT_FALSE(player->isOpen());
    EXPECT_EQ(clickAnswering(dialog->SpeedButton3), QStringList{QStringLiteral("No MCI device open.")});
    EXPECT_TRUE(clickAnswering(dialog->Button1).isEmpty());
    EXPECT_TRUE(waitFor([] { return FakeAudioSink::live() == 0; }));
}

// A recording of a few seconds, played to its end.
class DistributorDialogShortRecordingTest : public DistributorDialogTest {
protected:
    DistributorDialogShortRecordingTest() : DistributorDialogTest(shortRecording()) {}
    static Content shortRecording()
    {
        Content content = Content::sample();
        content.recording = testsupport::readFile(testsupport::testData(QStringLiteral("audio/short.mp3")));
        return content;
    }
};

TEST_F(DistributorDialogShortRecordingTest, EndOfRecordingShowsNothingThenPauseDoesNothingAndStopIsSilent)
{
    showDialog();
    QSignalSpy ended(player, &sound::RecordingPlayer::ended);
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton1).isEmpty());
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }, 15000));
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton2).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton3).isEmpty());
    EXPECT_TRUE(player->isOpen());
    EXPECT_TRUE(MessageBox::shown().empty());

    // Play starts it again from the beginning.
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton1).isEmpty());
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_LT(player->position(), 1000);
}

TEST_F(DistributorDialogTest, ClosingBeforePlayHidesWithoutAMessage)
{
    showDialog();
    dialog->Button1->click();
    EXPECT_FALSE(dialog->isVisible());
    // The title bar's close box.
    showDialog();
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(MessageBox::shown().empty());
    EXPECT_FALSE(player->isOpen());
    EXPECT_TRUE(Form1 && distributor_form == dialog);
}

TEST_F(DistributorDialogTest, PlayStartsAfreshEachTimeAndClosingStops)
{
    showDialog();
    dialog->SpeedButton1->click();
    EXPECT_EQ(player->path(), written());
    ASSERT_TRUE(reaches(State::Playing));
    ASSERT_TRUE(waitFor([&] { return player->position() > 300; }));

    // Play again: the old recording is closed, the new one plays from its start.
    QSignalSpy states(player, &sound::RecordingPlayer::stateChanged);
    dialog->SpeedButton1->click();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_EQ(states.front().front().value<State>(), State::Closed);
    EXPECT_LT(player->position(), 300);
    EXPECT_TRUE(waitFor([] { return FakeAudioSink::live() == 1; }));

    dialog->Button1->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(player->state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_TRUE(player->isOpen());

    // Shown again: the recording stayed open and stopped; Pause does
    // nothing, Stop shows nothing.
    showDialog();
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton2).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    EXPECT_TRUE(clickAnswering(dialog->SpeedButton3).isEmpty());
    EXPECT_EQ(player->state(), State::Stopped);
    EXPECT_EQ(FakeAudioSink::live(), 1);
    EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(DistributorDialogTest, MailLabelGrowsUnderThePointerAndKeepsItsPlace)
{
    showDialog();
    platform::Label *label = dialog->Label2;
    const int dpi = label->logicalDpiY();
    const QPoint place = label->pos();
    const QSize normal = label->size();

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    EXPECT_EQ(label->font().pixelSize(), platform::pointsToPixels(12, dpi));
    EXPECT_EQ(label->pos(), place);
    EXPECT_GT(label->width(), normal.width());
    EXPECT_TRUE(label->font().bold());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->font().pixelSize(), platform::pointsToPixels(10, dpi));
    EXPECT_EQ(label->pos(), place);
    EXPECT_EQ(label->size(), normal);
    // At 96 dots per inch, the designed sizes.
    EXPECT_EQ(platform::pointsToPixels(12, 96), 16);
    EXPECT_EQ(platform::pointsToPixels(10, 96), 13);
}

TEST_F(DistributorDialogTest, MailLabelClickHandsTheEncodedAddressToTheDesktopOnce)
{
    showDialog();
    QTest::mouseClick(dialog->Label2, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(program->shellOpened, QStringList{QStringLiteral("mailto:anna.sample@zentravo.test")});

    // The address is read from the content holder at each click.
    Form1->Memo2->setText(QStringLiteral("other@zentravo.test?bcc=x@evil.test\r\n"));
    QTest::mouseClick(dialog->Label2, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(dialog->Label2, Qt::LeftButton, {}, QPoint(4, 4));
    const QString other = QStringLiteral("mailto:other@zentravo.test%3Fbcc=x@evil.test");
    EXPECT_EQ(program->shellOpened, (QStringList{QStringLiteral("mailto:anna.sample@zentravo.test"), other, other}));

    // Another sender hands nothing over.
    for (QObject *sender : std::initializer_list<QObject *>{dialog->Button1, dialog->Image2, dialog, nullptr})
        dialog->Label2Click(sender);
    EXPECT_EQ(program->shellOpened.size(), 3);
    EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(DistributorDialogTest, FirstShowingIsCentredOverTheMainWindowLaterOnesKeepThePlace)
{
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    showDialog();
    const QPoint centred = platform::Form::centredOver(Form1->frameGeometry(), dialog->frameGeometry().size());
    EXPECT_EQ(dialog->pos(), centred);

    const QPoint moved = centred + QPoint(37, -21);
    dialog->move(moved);
    Form1->SpeedButton2->click(); // while visible: only brought to the front
    EXPECT_EQ(dialog->pos(), moved);
    dialog->Button1->click();
    showDialog();
    EXPECT_EQ(dialog->pos(), moved);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
