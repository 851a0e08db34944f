#include "CopyPreview.h"

#include "Refusal.h"
#include "core/Bytes.h"
#include "core/TextFromResource.h"
#include "dialogs/DistributorDialog.h"

#include <QFile>

namespace copywindow {

CopyPreview::CopyPreview(QWidget *window, desktop::DesktopHandOff &handOff, const QByteArray &photo,
                         const QByteArray &letterFile, const QByteArray &emailFile, const QByteArray &recording)
    : QObject(window)
{
    if (!folder_.isValid())
        throw Refusal(tr("Cannot make a folder for the preview: %1").arg(folder_.errorString()));
    content_.startDirectory = folder_.path();
    try {
        content_.photograph = core::JpegImage::load(core::bytesOf(photo));
    } catch (const core::JpegError &e) {
        throw Refusal(tr("The photograph cannot be shown: %1").arg(e.message()));
    }
    content_.letter = core::textFromResource(core::bytesOf(letterFile));
    content_.emailText = core::textFromResource(core::bytesOf(emailFile));
    // Not written by the content's own step, which reads a copy's bundle:
    // the file under the program's name is the one the player opens.
    content_.soundFile = core::SoundFile(folder_.path());
    QFile sound(content_.soundFile.path());
    if (!recording.isEmpty() && (!sound.open(QIODevice::WriteOnly | QIODevice::NewOnly) || sound.write(recording) != recording.size()))
        throw Refusal(tr("Cannot write the greeting for the preview: %1").arg(sound.errorString()));
    sound.close();
    dialog_ = new dialogs::DistributorDialog(window, content_, handOff);
    dialog_->setObjectName(QStringLiteral("previewDialog"));
    dialog_->startSoundSystem();
}

CopyPreview::~CopyPreview() { delete dialog_.data(); }

dialogs::DistributorDialog *CopyPreview::dialog() const { return dialog_.data(); }

void CopyPreview::show() { dialog_->showOverMainWindow(); }

} // namespace copywindow
