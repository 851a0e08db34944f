#include "dialogs/about/Tabout_form.h"
#include "dialogs/db/Tdistributor_form.h"
#include "dialogs/howto/Thowto_form.h"
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "desktop/SingleInstance.h"
#include "web/WebProfile.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// The program reads no command line of its own: Qt and its web engine get
// only the program's name and the engine switch the program needs (all of
// the site's views served by one renderer process). The web engine takes
// switches that follow "--webEngineArgs".
char engineArgs[] = "--webEngineArgs";
char engineSwitch[] = "--process-per-site";

} // namespace

int main(int, char **argv)
{
    static char *arguments[] = {argv[0], engineArgs, engineSwitch, nullptr};
    static int count = 3;
    platform::Application application(count, arguments);

    // One running program per copy and user, settled before anything is
    // asked, written or requested.
    desktop::SingleInstance instance(platform::Application::title(), web::webProfileFolder());
    switch (instance.claim()) {
    case desktop::SingleInstance::Claim::HandedOver:
        return 0;
    case desktop::SingleInstance::Claim::AlreadyRunning:
        platform::MessageBox::message(platform::Application::title(),
                                      QStringLiteral("%1 is already running.").arg(platform::Application::title()));
        return 0;
    case desktop::SingleInstance::Claim::First:
        break;
    }
    QObject::connect(&instance, &desktop::SingleInstance::activationRequested, &instance,
                     [&application] { application.activateMainForm(); });

    try {
        // The main window first: it becomes the main window, and the
        // distributor dialog copies what its creation loaded.
        application.createForm(Form1);
        application.createForm(distributor_form);
        application.createForm(about_form);
        application.createForm(howto_form);
    } catch (const platform::StartupFailure &e) {
        const QString text = QStringLiteral("Exception %1 in module %2: %3")
                                 .arg(QString::fromLatin1(e.kind()), QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(),
                                      e.message());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        platform::MessageBox::error(QStringLiteral("Application Error"), text);
        return 1;
    }
    return application.run();
}
