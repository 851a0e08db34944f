#include "StartSequence.h"

#include "core/Files.h"
#include "core/Resources.h"
#include "desktop/Beep.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "desktop/MessageBox.h"
#include "windows/MainWindow.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <utility>

namespace app {

void warnWithoutConnection()
{
    desktop::beep();
    desktop::MessageBox::message(QCoreApplication::applicationName(),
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

void showWhenHomePageArrives(windows::MainWindow &window, std::chrono::milliseconds longestWait)
{
    // Whichever comes first shows the window; the others find it done.
    auto shown = std::make_shared<bool>(false);
    const auto showOnce = [&window, shown] {
        if (!std::exchange(*shown, true))
            window.showMaximizedDrawingHomeOnce();
    };
    QTimer::singleShot(longestWait, &window, showOnce);
    QObject::connect(&window, &windows::MainWindow::homePageArriving, &window, showOnce);
}

} // namespace app
