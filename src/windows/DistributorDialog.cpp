#include "DistributorDialog.h"

#include "TextView.h"
#include "core/DistributorContent.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/MailtoAddress.h"
#include "sound/RecordingPlayer.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "widgets/JpegPicture.h"
#include "widgets/LinkLabel.h"
#include "widgets/PictureButton.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace windows {

using widgets::connectReportingErrors;
using widgets::PictureButton;

namespace {

const QColor teal(0, 128, 128);
const QColor blue(0, 0, 255);
// The classic desktop colour behind the letter, with white text on it.
const QColor desktopColour(0, 128, 128);

// A label's text colour. Its text role is fixed: on the button-face
// background of the window it would otherwise be drawn in the button-text
// colour.
void setTextColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
    control->setForegroundRole(QPalette::WindowText);
}

// A panel with a lowered outer bevel.
QFrame *loweredPanel(QWidget *parent, const QRect &bounds)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(bounds);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

DistributorDialog::DistributorDialog(QWidget *mainWindow, const core::DistributorContent &content)
    : Dialog(mainWindow, QStringLiteral("About Distributor/Upline"), {405, 247}), content_(content)
{
    // Each label is sized to its caption once it has its font.
    titleLabel = new QLabel(this);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    titleLabel->move(8, 8);
    titleLabel->setFont(widgets::designFont(13, true));
    titleLabel->setText(QStringLiteral("Distributor/Upline :"));
    widgets::fitToText(titleLabel);
    setTextColour(titleLabel, teal);

    // Drawn first, so that the Play button's left edge lies above the
    // speaker's right edge.
    speakerPicture = new QLabel(this);
    speakerPicture->setGeometry(7, 182, 41, 33);
    speakerPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    speakerPicture->setPixmap(widgets::renderArtwork(QStringLiteral("speaker.svg"), {41, 29}, devicePixelRatioF()));
    widgets::setHint(speakerPicture, QStringLiteral("Listen Sound From Upline"));
    speakerPicture->setAccessibleName(tr("Distributor's recording"));
    speakerPicture->setAccessibleDescription(tr("The buttons beside it play, pause and stop the recording"));

    playButton = new PictureButton(this, {43, 184, 25, 33}, {}, QStringLiteral("play.svg"), {17, 23});
    widgets::setHint(playButton, QStringLiteral("Play Sound From Upline"));
    pauseButton = new PictureButton(this, {69, 184, 25, 33}, {}, QStringLiteral("pause.svg"), {13, 18});
    widgets::setHint(pauseButton, QStringLiteral("Pause"));
    stopButton = new PictureButton(this, {94, 184, 25, 33}, {}, QStringLiteral("stop.svg"), {18, 20});
    widgets::setHint(stopButton, QStringLiteral("Stop"));
    playButton->setAccessibleName(tr("Play recording"));
    playButton->setAccessibleDescription(tr("Plays the distributor's recording from the beginning"));
    pauseButton->setAccessibleName(tr("Pause recording"));
    pauseButton->setAccessibleDescription(tr("Pauses the recording, or goes on after a pause"));
    stopButton->setAccessibleName(tr("Stop recording"));

    photoFrame = loweredPanel(this, {8, 40, 113, 129});
    // The same compressed bytes as the content's; decoded when first drawn,
    // and an empty one reports its error then.
    photoView = new widgets::JpegPicture(photoFrame, content.photograph);
    photoView->setGeometry(0, 0, 113, 129);
    photoView->setAccessibleName(tr("Distributor's photograph"));

    letterFrame = loweredPanel(this, {128, 40, 273, 129});
    letterView = new QPlainTextEdit(letterFrame);
    letterView->setGeometry(0, 0, 273, 129);
    showReadOnlyText(letterView, content.letter);
    letterView->setFont(widgets::designFont(11));
    letterView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    letterView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    letterView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    {
        QPalette palette = letterView->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, desktopColour);
            palette.setColor(group, QPalette::Text, Qt::white);
        }
        letterView->setPalette(palette);
    }
    letterView->setFocusPolicy(Qt::StrongFocus);
    letterView->setAccessibleName(tr("Distributor's letter"));

    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setGeometry(200, 192, 73, 33);
    closeButton->setCursor(Qt::PointingHandCursor);
    widgets::setHint(closeButton, QStringLiteral("Close"));

    // Made after the other controls, so that the keyboard reaches it last;
    // drawn right above the title, under everything else, as the design has it.
    emailLink = new widgets::LinkLabel(this);
    emailLink->stackUnder(speakerPicture);
    emailLink->move(144, 8);
    emailLink->setFont(widgets::designFont(13, true));
    // Unchanged, a final line break included.
    emailLink->setCaption(content.emailText);
    setTextColour(emailLink, blue);
    widgets::setHint(emailLink, QStringLiteral("Email To Upline"));
    emailLink->setAccessibleName(tr("E-mail the distributor at %1").arg(content.emailText.trimmed()));

    // A recording that GStreamer cannot open after Play has returned is
    // reported as a failed open at Play is, in the error box.
    recordingPlayer = new sound::RecordingPlayer(this);
    connect(recordingPlayer, &sound::RecordingPlayer::openFailed, this, &widgets::showErrorBox, Qt::QueuedConnection);

    // The letter and Close come first; the recording's buttons and the mail
    // link follow, for the keyboard.
    setTabOrder(letterView, closeButton);
    setTabOrder(closeButton, playButton);
    setTabOrder(playButton, pauseButton);
    setTabOrder(pauseButton, stopButton);

    connectReportingErrors(emailLink, &widgets::LinkLabel::clicked, this, &DistributorDialog::writeToDistributor);
    connect(emailLink, &widgets::LinkLabel::pointerMoved, this, [this] { setEmailLinkPoints(12); });
    connect(emailLink, &widgets::LinkLabel::pointerLeft, this, [this] { setEmailLinkPoints(10); });
    connectReportingErrors(playButton, &PictureButton::clicked, this, &DistributorDialog::playRecording);
    connectReportingErrors(pauseButton, &PictureButton::clicked, this, &DistributorDialog::pauseRecording);
    connectReportingErrors(stopButton, &PictureButton::clicked, this, &DistributorDialog::stopRecording);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void DistributorDialog::setEmailLinkPoints(int points)
{
    emailLink->setFontPixelSize(widgets::pointsToPixels(points, emailLink->logicalDpiY()));
}

void DistributorDialog::writeToDistributor() { desktop::handOff(desktop::mailtoAddress(content_.emailText)); }

void DistributorDialog::prepareRecording() { recordingPlayer->prepare(content_.recordingToPlay()); }

void DistributorDialog::playRecording()
{
    // Opened anew at every press: playback starts from the beginning. The
    // recording is the one this run wrote, whatever another copy of the
    // program started in the same folder has done to the name since.
    recordingPlayer->open(content_.recordingToPlay());
    recordingPlayer->play();
}

void DistributorDialog::pauseRecording()
{
    if (recordingPlayer->state() == sound::RecordingPlayer::State::Paused)
        recordingPlayer->resume();
    else
        recordingPlayer->pause();
}

void DistributorDialog::stopRecording() { recordingPlayer->stop(); }

void DistributorDialog::closeEvent(QCloseEvent *event)
{
    if (recordingPlayer->isOpen())
        widgets::reportingErrors([this] { recordingPlayer->stop(); });
    Dialog::closeEvent(event);
}

} // namespace windows
