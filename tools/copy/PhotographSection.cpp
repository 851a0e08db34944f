#include "PhotographSection.h"

#include "ChosenFile.h"
#include "PhotographFrameFile.h"
#include "PhotographFrameView.h"
#include "PreparedPhotograph.h"
#include "Refusal.h"
#include "UprightPhotograph.h"
#include "WindowParts.h"
#include "core/Bytes.h"
#include "core/MappedFile.h"
#include "dialogs/DistributorDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace copywindow {

namespace {

// How long the frame rests before the photograph is prepared again.
constexpr int kFrameRestMs = 150;

} // namespace

PhotographSection::PhotographSection(const KeptInputs &kept, QWidget *parent)
    : QGroupBox(tr("&Photograph"), parent), kept_(kept)
{
    setObjectName(QStringLiteral("photographSection"));
    choosePhotographButton_ = button(tr("Choose a photograph…"), tr("Photograph"), this, "choosePhotographButton");
    choosePhotographButton_->setAccessibleDescription(tr("Chooses a JPEG or PNG photograph of you"));
    frameView_ = new PhotographFrameView(dialogs::DistributorDialog::kPhotographSize, this);
    frameView_->setObjectName(QStringLiteral("frameView"));
    frameView_->setAccessibleName(tr("Photograph frame"));
    photographStatus_ = statusLabel(this, "photographStatus");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choosePhotographButton_, 0, Qt::AlignLeft);
    layout->addWidget(frameView_, 1);
    layout->addWidget(photographStatus_);

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("photographTimer"));
    frameTimer_->setSingleShot(true);
    frameTimer_->setInterval(kFrameRestMs);

    connect(choosePhotographButton_, &QPushButton::clicked, this, &PhotographSection::askForPhotograph);
    connect(frameView_, &PhotographFrameView::frameChanged, frameTimer_, qOverload<>(&QTimer::start));
    connect(frameTimer_, &QTimer::timeout, this, &PhotographSection::frameChanged);

    loadKept();
}

PhotographSection::~PhotographSection()
{
    // Said to no one: the window that listens is going.
    if (frameTimer_->isActive())
        prepareFramed();
}

void PhotographSection::loadKept()
{
    if (loadKeptOriginal()) {
        // Prepared again from the original and the frame shown, so that the
        // copy's picture is always the part the frame shows.
        frameTimer_->stop();
        frameChanged();
        if (!photograph_.isEmpty())
            photographStatus_->setText(tr("The photograph kept from last time, framed as you left it."));
    } else if (const auto photo = kept_.read(KeptInputs::kPhotograph)) {
        try {
            frameView_->setPhotograph(uprightPhotograph(core::bytesOf(*photo)));
            // The kept picture is the copy's already: not saved again.
            frameTimer_->stop();
            photograph_ = *photo;
            photographStatus_->setText(tr("The photograph kept from last time."));
        } catch (const Refusal &r) {
            photographStatus_->setText(r.message());
        }
    }
}

bool PhotographSection::loadKeptOriginal()
{
    for (const char *name : {KeptInputs::kOriginalJpeg, KeptInputs::kOriginalPng}) {
        const auto original = kept_.read(name);
        if (!original)
            continue;
        try {
            frameView_->setPhotograph(uprightPhotograph(core::bytesOf(*original)));
        } catch (const Refusal &) {
            continue;
        }
        // A frame file that is damaged or does not fit leaves the frame
        // where a new photograph's starts.
        if (const auto place = kept_.read(KeptInputs::kFrame))
            if (const auto frame = keptPhotographFrame(*place, frameView_->photograph().size(),
                                                       dialogs::DistributorDialog::kPhotographSize))
                frameView_->setFrame(*frame);
        return true;
    }
    return false;
}

QString PhotographSection::keepOriginal(const QByteArray &bytes)
{
    const bool png = bytes.startsWith("\x89PNG");
    const char *name = png ? KeptInputs::kOriginalPng : KeptInputs::kOriginalJpeg;
    if (const QString error = kept_.write(name, bytes); !error.isEmpty())
        return error;
    // Only one original is kept: the other kind is last time's.
    kept_.remove(png ? KeptInputs::kOriginalJpeg : KeptInputs::kOriginalPng);
    return {};
}

void PhotographSection::askForPhotograph()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a photograph"), {},
                                                      tr("Pictures (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG)"));
    if (!path.isEmpty())
        choosePhotograph(path);
}

void PhotographSection::choosePhotograph(const QString &path)
{
    try {
        const core::MappedFile file = chosenFile(path);
        const QImage upright = uprightPhotograph(file.bytes());
        frameView_->setPhotograph(upright);
        photographStatus_->setText(tr("%1 × %2 pixels. Move and scale the frame over the part to show.")
                                       .arg(upright.width())
                                       .arg(upright.height()));
        // Kept as chosen, so that the framing can start again from it.
        const auto bytes = file.bytes();
        if (const QString error =
                keepOriginal(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
            !error.isEmpty())
            photographStatus_->setText(tr("Cannot keep the photograph in %1: %2").arg(kept_.folder(), error));
        // Prepared at once, not after the pause that follows a move.
        frameTimer_->stop();
        frameChanged();
        frameView_->setFocus();
    } catch (const Refusal &r) {
        photographStatus_->setText(r.message());
    }
}

void PhotographSection::frameChanged()
{
    if (prepareFramed())
        emit photographChanged();
}

bool PhotographSection::prepareFramed()
{
    if (!frameView_->hasPhotograph())
        return false;
    try {
        // Twice the dialog's picture, so that it is sharp on a screen that
        // draws two pixels for one; the dialog scales it smoothly.
        const QByteArray prepared = preparedPhotograph(frameView_->photograph(), frameView_->frameRect(),
                                                       dialogs::DistributorDialog::kPhotographSize * 2);
        const QString error = kept_.write(KeptInputs::kPhotograph, prepared);
        if (!error.isEmpty())
            throw Refusal(tr("Cannot keep the photograph in %1: %2").arg(kept_.folder(), error));
        photograph_ = prepared;
        if (const QString frameError = kept_.write(KeptInputs::kFrame, photographFrameFile(*frameView_->frame()));
            !frameError.isEmpty())
            photographStatus_->setText(tr("Cannot keep the frame's place in %1: %2").arg(kept_.folder(), frameError));
    } catch (const Refusal &r) {
        photograph_.clear();
        photographStatus_->setText(r.message());
    }
    return true;
}

} // namespace copywindow
