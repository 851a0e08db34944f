#include "StartSequence.h"

#include "core/Files.h"
#include "core/Resources.h"
#include "desktop/Beep.h"
#include "desktop/ConnectionProbe.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>

namespace app {

void warnWithoutConnection()
{
    if (desktop::ConnectionProbe::isConnected())
        return;
    desktop::beep();
    widgets::MessageBox::message(QCoreApplication::applicationName(),
                                 QStringLiteral("You must connect to the internet before your proceed !"));
}

core::DistributorContent loadDistributorContent(core::Resources resources)
{
    core::DistributorContent content;
    content.startDirectory = core::currentDirectory();
    content.photograph = widgets::artworkJpeg(QStringLiteral("nophoto.jpg"));
    // Each step runs whatever became of the one before it: a damaged
    // photograph must not cost the letter, the address or the recording.
    widgets::reportingErrors([&] { content.loadPhotograph(resources); });
    widgets::reportingErrors([&] { content.loadLetter(resources); });
    widgets::reportingErrors([&] { content.loadEmailText(resources); });
    widgets::reportingErrors([&] { content.writeSoundFile(resources); });
    return content;
}

} // namespace app
