#include "DistributorDialog.h"

#include "core/DistributorContent.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/MailtoAddress.h"
#include "sound/RecordingPlayer.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "widgets/JpegPicture.h"
#include "widgets/LetterView.h"
#include "widgets/MailLink.h"
#include "widgets/PictureButton.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace dialogs {

using widgets::connectReportingErrors;
using widgets::PictureButton;

namespace {

const QColor teal(0, 128, 128);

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
QFrame *loweredPanel(QWidget *parent, const QString &name, const QRect &bounds)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(bounds);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

PictureButton *recordingButton(QWidget *parent, const QString &name, const QRect &bounds, const QString &artwork,
                               QSize pictureSize)
{
    auto *button = new PictureButton(parent, bounds, {}, artwork, pictureSize);
    button->setObjectName(name);
    return button;
}

} // namespace

// The controls stand where the design puts them, by pixel: the speaker lies
// under the Play button's left edge and the mail link grows right and down
// over its neighbours while the pointer is on it, which no layout expresses.
DistributorDialog::DistributorDialog(QWidget *mainWindow, const core::DistributorContent &content,
                                     desktop::DesktopHandOff &handOff)
    : Dialog(mainWindow, QStringLiteral("About Distributor/Upline"), {405, 247}), content_(content), handOff_(handOff)
{
    // Each label is sized to its caption once it has its font.
    auto *titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    titleLabel->move(8, 8);
    titleLabel->setFont(widgets::designFont(13, true));
    titleLabel->setText(QStringLiteral("Distributor/Upline :"));
    widgets::fitToText(titleLabel);
    setTextColour(titleLabel, teal);

    // Drawn first, so that the Play button's left edge lies above the
    // speaker's right edge.
    auto *speakerPicture = new QLabel(this);
    speakerPicture->setObjectName(QStringLiteral("speakerPicture"));
    speakerPicture->setGeometry(7, 182, 41, 33);
    speakerPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    speakerPicture->setPixmap(widgets::renderArtwork(QStringLiteral("speaker.svg"), {41, 29}, devicePixelRatioF()));
    widgets::setHint(speakerPicture, QStringLiteral("Listen Sound From Upline"));
    speakerPicture->setAccessibleName(tr("Distributor's recording"));
    speakerPicture->setAccessibleDescription(tr("The buttons beside it play, pause and stop the recording"));

    auto *playButton =
        recordingButton(this, QStringLiteral("playButton"), {43, 184, 25, 33}, QStringLiteral("play.svg"), {17, 23});
    widgets::setHint(playButton, QStringLiteral("Play Sound From Upline"));
    auto *pauseButton =
        recordingButton(this, QStringLiteral("pauseButton"), {69, 184, 25, 33}, QStringLiteral("pause.svg"), {13, 18});
    widgets::setHint(pauseButton, QStringLiteral("Pause"));
    auto *stopButton =
        recordingButton(this, QStringLiteral("stopButton"), {94, 184, 25, 33}, QStringLiteral("stop.svg"), {18, 20});
    widgets::setHint(stopButton, QStringLiteral("Stop"));
    playButton->setAccessibleName(tr("Play recording"));
    playButton->setAccessibleDescription(tr("Plays the distributor's recording from the beginning"));
    pauseButton->setAccessibleName(tr("Pause recording"));
    pauseButton->setAccessibleDescription(tr("Pauses the recording, or goes on after a pause"));
    stopButton->setAccessibleName(tr("Stop recording"));

    // The picture and the letter cover their panels whole, bevel included,
    // as the design has them.
    QFrame *photoFrame = loweredPanel(this, QStringLiteral("photoFrame"), {QPoint(8, 40), kPhotographSize});
    // The same compressed bytes as the content's; decoded when first drawn,
    // and an empty one reports its error then.
    auto *photoView = new widgets::JpegPicture(photoFrame, content.photograph);
    photoView->setObjectName(QStringLiteral("photoView"));
    photoView->setGeometry(photoFrame->rect());
    photoView->setAccessibleName(tr("Distributor's photograph"));

    QFrame *letterFrame = loweredPanel(this, QStringLiteral("letterFrame"), {128, 40, 273, 129});
    auto *letterView = new widgets::LetterView(letterFrame);
    letterView->setObjectName(QStringLiteral("letterView"));
    letterView->setGeometry(letterFrame->rect());
    letterView->setLetter(content.letter);
    letterView->setAccessibleName(tr("Distributor's letter"));

    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(200, 192, 73, 33);
    closeButton->setCursor(Qt::PointingHandCursor);
    widgets::setHint(closeButton, QStringLiteral("Close"));

    // Made after the other controls, so that the keyboard reaches it last;
    // drawn right above the title, under everything else, as the design has it.
    auto *emailLink = new widgets::MailLink(this, widgets::MailLink::Underline::No);
    emailLink->setObjectName(QStringLiteral("emailLink"));
    emailLink->stackUnder(speakerPicture);
    emailLink->move(144, 8);
    // Unchanged, a final line break included.
    emailLink->setCaption(content.emailText);
    widgets::setHint(emailLink, QStringLiteral("Email To Upline"));
    emailLink->setAccessibleName(tr("E-mail the distributor at %1").arg(content.emailText.trimmed()));

    // A recording that GStreamer cannot open after Play has returned is
    // reported as a failed open at Play is, in the error box.
    recordingPlayer_ = new sound::RecordingPlayer(this);
    recordingPlayer_->setObjectName(QStringLiteral("recordingPlayer"));
    connect(recordingPlayer_, &sound::RecordingPlayer::openFailed, this, &widgets::showErrorBox, Qt::QueuedConnection);

    // The letter and Close come first; the recording's buttons and the mail
    // link follow, for the keyboard.
    setTabOrder(letterView, closeButton);
    setTabOrder(closeButton, playButton);
    setTabOrder(playButton, pauseButton);
    setTabOrder(pauseButton, stopButton);

    connectReportingErrors(emailLink, &widgets::LinkLabel::clicked, this, &DistributorDialog::writeToDistributor);
    connectReportingErrors(playButton, &PictureButton::clicked, this, &DistributorDialog::playRecording);
    connectReportingErrors(pauseButton, &PictureButton::clicked, this, &DistributorDialog::pauseRecording);
    connectReportingErrors(stopButton, &PictureButton::clicked, this, &DistributorDialog::stopRecording);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void DistributorDialog::writeToDistributor() { handOff_.handOff(desktop::mailtoAddress(content_.emailText)); }

void DistributorDialog::startSoundSystem() { recordingPlayer_->startGStreamer(); }

void DistributorDialog::prepareRecording() { recordingPlayer_->prepare(content_.soundFile.playPath()); }

void DistributorDialog::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // Once per player: later showings find it prepared, or open.
    prepareRecording();
}

void DistributorDialog::playRecording()
{
    // Opened anew at every press: playback starts from the beginning. The
    // recording is the one this run wrote, whatever another copy of the
    // program started in the same folder has done to the name since.
    recordingPlayer_->open(content_.soundFile.playPath());
    recordingPlayer_->play();
}

void DistributorDialog::pauseRecording()
{
    if (recordingPlayer_->state() == sound::RecordingPlayer::State::Paused)
        recordingPlayer_->resume();
    else
        recordingPlayer_->pause();
}

void DistributorDialog::stopRecording() { recordingPlayer_->stop(); }

void DistributorDialog::closeEvent(QCloseEvent *event)
{
    if (recordingPlayer_->isOpen())
        widgets::reportingErrors([this] { recordingPlayer_->stop(); });
    Dialog::closeEvent(event);
}

} // namespace dialogs
