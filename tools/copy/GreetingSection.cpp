#include "GreetingSection.h"

#include "ChosenFile.h"
#include "Refusal.h"
#include "WindowParts.h"
#include "brand/ContentChecks.h"
#include "core/Bytes.h"
#include "core/ContentNames.h"
#include "sound/GreetingRecorder.h"
#include "sound/PlayerError.h"
#include "sound/RecordingPlayer.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace copywindow {

namespace {

QString describe(std::span<const std::byte> bytes)
{
    return brand::describeContent(std::string(core::kRecording.type), std::string(core::kRecording.name), bytes);
}

} // namespace

GreetingSection::GreetingSection(const KeptInputs &kept, const QString &recordingSource, QWidget *parent)
    : QGroupBox(tr("&Greeting"), parent), kept_(kept)
{
    setObjectName(QStringLiteral("greetingSection"));
    chooseRecordingButton_ = button(tr("Choose an MP3 file…"), tr("Choose greeting"), this, "chooseRecordingButton");
    recordButton_ = button(tr("&Record"), tr("Record"), this, "recordButton");
    recordButton_->setAccessibleDescription(
        tr("Records your greeting from the microphone, for at most %1 minutes").arg(sound::GreetingRecorder::kLimitSeconds / 60));
    stopButton_ = button(tr("&Stop"), tr("Stop"), this, "stopButton");
    playButton_ = button(tr("Pla&y"), tr("Play"), this, "playButton");
    playButton_->setAccessibleDescription(tr("Plays the greeting the copy will carry"));
    levelMeter_ = new QProgressBar(this);
    levelMeter_->setObjectName(QStringLiteral("levelMeter"));
    levelMeter_->setAccessibleName(tr("Microphone level"));
    levelMeter_->setRange(0, 100);
    levelMeter_->setValue(0);
    levelMeter_->setTextVisible(false);
    recordingTime_ = statusLabel(this, "recordingTime");
    recordingStatus_ = statusLabel(this, "recordingStatus");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(recordButton_);
    buttons->addWidget(stopButton_);
    buttons->addWidget(playButton_);
    buttons->addStretch(1);
    buttons->addWidget(chooseRecordingButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(levelMeter_);
    layout->addWidget(recordingTime_);
    layout->addWidget(recordingStatus_);
    // Record, Stop and Play first for the keyboard, then the file.
    setTabOrder(recordButton_, stopButton_);
    setTabOrder(stopButton_, playButton_);
    setTabOrder(playButton_, chooseRecordingButton_);

    recorder_ = new sound::GreetingRecorder(this, recordingSource);
    recorder_->setObjectName(QStringLiteral("greetingRecorder"));
    player_ = new sound::RecordingPlayer(this);
    player_->setObjectName(QStringLiteral("greetingPlayer"));

    connect(chooseRecordingButton_, &QPushButton::clicked, this, &GreetingSection::askForRecording);
    connect(recordButton_, &QPushButton::clicked, this, &GreetingSection::startRecording);
    connect(stopButton_, &QPushButton::clicked, this, &GreetingSection::stopSound);
    connect(playButton_, &QPushButton::clicked, this, &GreetingSection::playGreeting);
    connect(recorder_, &sound::GreetingRecorder::level, this,
            [this](double value) { levelMeter_->setValue(qRound(value * 100)); });
    connect(recorder_, &sound::GreetingRecorder::tick, this, &GreetingSection::showRecordingTime);
    connect(recorder_, &sound::GreetingRecorder::finished, this, &GreetingSection::recordingFinished);
    connect(recorder_, &sound::GreetingRecorder::failed, this, [this](const QString &message) {
        recordingStatus_->setText(message);
        levelMeter_->setValue(0);
        updateState();
    });
    connect(player_, &sound::RecordingPlayer::stateChanged, this, &GreetingSection::updateState);
    connect(player_, &sound::RecordingPlayer::openFailed, recordingStatus_, &QLabel::setText);
    connect(player_, &sound::RecordingPlayer::playbackFailed, recordingStatus_, &QLabel::setText);

    loadKept();
    updateState();
}

void GreetingSection::loadKept()
{
    const auto recording = kept_.read(KeptInputs::kRecording);
    if (!recording)
        return;
    if (const auto problem = brand::recordingProblem(core::bytesOf(*recording))) {
        recordingStatus_->setText(tr("The kept greeting cannot be used: %1.").arg(*problem));
        return;
    }
    greetingKept_ = true;
    greeting_ = *recording;
    recordingStatus_->setText(tr("The greeting kept from last time: %1.").arg(describe(core::bytesOf(*recording))));
}

void GreetingSection::askForRecording()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Choose a greeting"), {}, tr("MP3 recordings (*.mp3 *.MP3)"));
    if (!path.isEmpty())
        chooseRecording(path);
}

void GreetingSection::chooseRecording(const QString &path) { keepRecording(path, QFileInfo(path).fileName()); }

void GreetingSection::keepRecording(const QString &path, const QString &name)
{
    try {
        const core::MappedFile file = chosenFile(path);
        // The rule of --recording: MPEG audio frames, not too large.
        if (const auto problem = brand::recordingProblem(file.bytes()))
            throw Refusal(tr("%1 cannot be used: %2.").arg(name, *problem));
        const QByteArray bytes(reinterpret_cast<const char *>(file.bytes().data()), qsizetype(file.bytes().size()));
        // The player may hold the kept file open: it opens the new one at Play.
        if (player_->isOpen())
            player_->close();
        const QString error = kept_.write(KeptInputs::kRecording, bytes);
        if (!error.isEmpty())
            throw Refusal(tr("Cannot keep the greeting in %1: %2").arg(kept_.folder(), error));
        greetingKept_ = true;
        greeting_ = bytes;
        recordingStatus_->setText(tr("%1: %2.").arg(name, describe(file.bytes())));
    } catch (const Refusal &r) {
        recordingStatus_->setText(r.message());
    }
    updateState();
    emit greetingChanged();
}

void GreetingSection::startRecording()
{
    if (recorder_->isRecording() || !recordingFolder_.isValid())
        return;
    if (player_->isOpen())
        player_->close();
    const QString path = recordingFolder_.filePath(QStringLiteral("greeting.mp3"));
    QFile::remove(path);
    levelMeter_->setValue(0);
    recordingStatus_->setText(tr("Recording…"));
    recorder_->start(path);
    updateState();
    if (recorder_->isRecording())
        stopButton_->setFocus();
}

void GreetingSection::stopSound()
{
    if (recorder_->isRecording()) {
        recorder_->stop();
        recordingStatus_->setText(tr("Finishing the recording…"));
        updateState();
        return;
    }
    if (player_->isOpen())
        player_->close();
    updateState();
}

void GreetingSection::playGreeting()
{
    try {
        player_->open(kept_.path(KeptInputs::kRecording));
        player_->play();
    } catch (const sound::PlayerError &e) {
        recordingStatus_->setText(e.message());
    }
    updateState();
}

void GreetingSection::recordingFinished(const QString &path)
{
    levelMeter_->setValue(0);
    keepRecording(path, tr("The recording"));
    QFile::remove(path);
}

void GreetingSection::showRecordingTime(int seconds)
{
    const int limit = sound::GreetingRecorder::kLimitSeconds;
    recordingTime_->setText(tr("%1:%2 of %3:%4")
                                .arg(seconds / 60)
                                .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                .arg(limit / 60)
                                .arg(limit % 60, 2, 10, QLatin1Char('0')));
}

void GreetingSection::updateState()
{
    const bool recording = recorder_->isRecording();
    const bool playing = player_->state() == sound::RecordingPlayer::State::Playing;
    recordButton_->setEnabled(!recording);
    stopButton_->setEnabled((recording && !recorder_->isStopping()) || playing);
    playButton_->setEnabled(!recording && greetingKept_);
    chooseRecordingButton_->setEnabled(!recording);
}

} // namespace copywindow
