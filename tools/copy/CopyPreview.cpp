#include "CopyPreview.h"

#include "Refusal.h"
#include "core/Bytes.h"
#include "core/ContentNames.h"
#include "core/ResourceBundle.h"
#include "core/Resources.h"
#include "dialogs/DistributorDialog.h"

#include <string>
#include <vector>

namespace copywindow {

CopyPreview::CopyPreview(QWidget *window, desktop::DesktopHandOff &handOff, const QByteArray &photo,
                         const QByteArray &letterFile, const QByteArray &emailFile, const QByteArray &recording)
    : QObject(window)
{
    if (!folder_.isValid())
        throw Refusal(tr("Cannot make a folder for the preview: %1").arg(folder_.errorString()));
    content_.startDirectory = folder_.path();
    // The program's own steps over the bytes the copy will carry: the
    // preview refuses what the program would refuse.
    const auto entry = [](const core::ContentResource &resource, const QByteArray &bytes) {
        return core::ResourceBundle::Entry{std::string(resource.type), std::string(resource.name),
                                           core::ResourceBundle::kLanguage, core::bytesOf(bytes)};
    };
    std::vector<core::ResourceBundle::Entry> entries{entry(core::kPhotograph, photo), entry(core::kLetter, letterFile),
                                                     entry(core::kEmailAddress, emailFile)};
    if (!recording.isEmpty())
        entries.push_back(entry(core::kRecording, recording));
    const core::Resources resources(std::move(entries));
    try {
        content_.loadPhotograph(resources);
    } catch (const core::JpegError &e) {
        throw Refusal(tr("The photograph cannot be shown: %1").arg(e.message()));
    }
    try {
        content_.loadLetter(resources);
        content_.loadEmailText(resources);
    } catch (const core::Error &e) {
        throw Refusal(tr("The letter or the e-mail address cannot be shown: %1").arg(e.message()));
    }
    // Under the program's name in the preview's folder: the file the player
    // opens. Without a greeting there is none.
    content_.soundFile = core::SoundFile(folder_.path());
    if (!recording.isEmpty()) {
        try {
            content_.writeSoundFile(resources);
        } catch (const core::Error &e) {
            throw Refusal(tr("Cannot write the greeting for the preview: %1").arg(e.message()));
        }
    }
    dialog_ = new dialogs::DistributorDialog(window, content_, handOff);
    dialog_->setObjectName(QStringLiteral("previewDialog"));
    dialog_->startSoundSystem();
}

CopyPreview::~CopyPreview() { delete dialog_.data(); }

dialogs::DistributorDialog *CopyPreview::dialog() const { return dialog_.data(); }

void CopyPreview::show() { dialog_->showOverMainWindow(); }

} // namespace copywindow
