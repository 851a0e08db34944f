#include "Program.h"

#include "ApplicationTitle.h"
#include "StartSequence.h"
#include "core/FreedMemory.h"
#include "core/Resources.h"
#include "web/recovery/RendererRecovery.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace app {
namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

QString executablePath()
{
    // The name the program was started under, as the desktop shows it.
    QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

} // namespace

Program::Program(OutsideWorld &world) : world_(world)
{
    title_ = applicationTitleFromPath(executablePath());
    QCoreApplication::setApplicationName(title_);
    // The installed desktop entry's name: a Wayland compositor matches the
    // windows to the menu entry and its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zentravo.zentravo"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new widgets::ProgramStyle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/artwork/mainicon.svg")));
    watchTerminationSignals();
}

Program::~Program()
{
    // The windows' pages go before the profile they were made with.
    mainWindow_.reset();
    siteProfile_.reset();
}

void Program::start(const ProgramSettings &settings, web::SiteProfile::PageLoader loadPage)
{
    if (!world_.isConnected())
        warnWithoutConnection();
    // The executable is mapped while its content is read, and no longer.
    content_ = loadDistributorContent(core::Resources(world_.contentExecutable()));
    const QString profileFolder = web::webProfileFolder();
    if (const auto problem = web::profileFolderProblem(profileFolder))
        widgets::MessageBox::message(
            title_,
            QStringLiteral("The member site's login cannot be kept for the next start: the folder %1 cannot hold "
                           "it (%2). The program works on without it.")
                .arg(profileFolder, *problem),
            Qt::PlainText);
    siteProfile_ = std::make_unique<web::SiteProfile>(settings.siteOrigins, profileFolder, world_, std::move(loadPage));
    mainWindow_ = createWindow<windows::MainWindow>(content_, settings.addresses, *siteProfile_);
    QObject::connect(mainWindow_.get(), &windows::MainWindow::closed, mainWindow_.get(),
                     [this] { content_.soundFile.remove(); });
    QObject::connect(&siteProfile_->rendererRecovery(), &web::RendererRecovery::rendererCannotStart,
                     mainWindow_.get(), [this] { offerRestart(); }, Qt::QueuedConnection);
}

void Program::offerRestart()
{
    const auto answer = widgets::MessageBox::confirm(
        title_, QStringLiteral("The program can no longer show the member site's pages: the web engine cannot "
                               "start the part that draws them. Start the program again?"));
    if (answer != QMessageBox::Yes || !mainWindow_)
        return;
    restartRequested_ = true;
    // The main window's close ends the run as Exit does.
    mainWindow_->close();
}

void Program::activateMainWindow()
{
    if (!mainWindow_ || !mainWindow_->isVisible())
        return;
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

int Program::run()
{
    if (mainWindow_) {
        showWhenHomePageArrives(*mainWindow_, std::chrono::milliseconds(500));
        // Once the start's pages are in, start-up is over: what it freed
        // goes back to the system.
        QObject::connect(mainWindow_.get(), &windows::MainWindow::startPagesLoaded, mainWindow_.get(),
                         core::releaseFreedMemory);
    }
    QApplication::exec();
    if (mainWindow_)
        mainWindow_->hideWithDialogs();
    mainWindow_.reset();
    return 0;
}

void Program::terminate() { QCoreApplication::exit(0); }

void Program::watchTerminationSignals()
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        terminate();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A write past the file size limit must fail, not kill the program.
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace app
