// zentravo-copy: the window in which a distributor makes their copy of the
// program. zentravo-brand starts it when given no arguments.
#include "CopyWindow.h"
#include "KnownPackageFile.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/OwnEnvironment.h"
#include "desktop/SessionBus.h"
#include "desktop/SingleInstance.h"
#include "desktop/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    // What this process sets for itself, which the programs it starts do
    // not inherit.
    desktop::OwnEnvironment ownEnvironment;
    const bool sessionBus = desktop::keepSessionBusFromStarting(ownEnvironment);
    QApplication application(argc, argv);
    // The kept inputs go to the data folder of this name
    // ($XDG_DATA_HOME/zentravo-brand).
    QApplication::setApplicationName(QStringLiteral("zentravo-brand"));
    QApplication::setDesktopFileName(QStringLiteral("org.zentravo.zentravo_copy"));
    const QString kept = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    // One window per folder of kept inputs: a second start brings the first
    // window to the front (through a name on the session bus), or without a
    // bus that reaches it, says that it is open (a lock in the folder).
    desktop::SingleInstance instance(QStringLiteral("zentravo-copy ") + kept, kept, sessionBus);
    switch (instance.claim()) {
    case desktop::SingleInstance::Claim::HandedOver:
        return 0;
    case desktop::SingleInstance::Claim::AlreadyRunning:
        desktop::MessageBox::message(QStringLiteral("Make a copy for your members"),
                                     QStringLiteral("The window for making a copy is already open. Switch to it to "
                                                    "go on with your copy."));
        return 0;
    case desktop::SingleInstance::Claim::First:
        break;
    }

    // The copies are written by zentravo-brand, installed beside this program.
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zentravo-brand"));
    desktop::XdgOpen xdgOpen(ownEnvironment);
    copywindow::CopyWindow window(xdgOpen, QStringLiteral(ZENTRAVO_COPY_SITE_BASE_ADDRESS), tool, kept);
    // The program's package that the tool's package carries (share/zentravo-copy
    // beside bin/): copies are made of it without asking for a file.
    window.setProgramPackage(copywindow::knownPackageFile(QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZENTRAVO_COPY_CARRIED_PACKAGE_DIR)))));
    QObject::connect(&instance, &desktop::SingleInstance::activationRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return application.exec();
}
