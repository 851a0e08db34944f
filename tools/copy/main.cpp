// zentravo-copy: the window in which a distributor makes their copy of the
// program. zentravo-brand starts it when given no arguments.
#include "CopyWindow.h"
#include "KnownPackageFile.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The kept inputs go to the data folder of this name
    // ($XDG_DATA_HOME/zentravo-brand).
    QApplication::setApplicationName(QStringLiteral("zentravo-brand"));
    QApplication::setDesktopFileName(QStringLiteral("org.zentravo.zentravo_copy"));
    // The copies are written by zentravo-brand, installed beside this program.
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zentravo-brand"));
    copywindow::CopyWindow window(QStringLiteral(ZENTRAVO_COPY_SITE_BASE_ADDRESS), tool,
                                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The program's package that the tool's package carries (share/zentravo-copy
    // beside bin/): copies are made of it without asking for a file.
    window.setProgramPackage(copywindow::knownPackageFile(QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZENTRAVO_COPY_CARRIED_PACKAGE_DIR)))));
    window.show();
    return application.exec();
}
