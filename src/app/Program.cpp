#include "Program.h"

#include "ApplicationTitle.h"
#include "StartSequence.h"
#include "core/FreedMemory.h"
#include "core/Resources.h"
#include "web/page/StrayProfileEntries.h"
#include "web/recovery/RendererRecovery.h"
#include "desktop/MessageBox.h"
#include "widgets/ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QSocketNotifier>
#include <QTimer>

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
    colorSchemeWatch_.reset();
    siteProfile_.reset();
}

void Program::start(const ProgramSettings &settings, web::SiteProfile::PageLoader loadPage)
{
    // A signal that ends the program while one of the start's boxes is up
    // closes the box: the start then ends there.
    if (!world_.isConnected())
        warnWithoutConnection();
    if (terminationRequested_)
        return;
    // The executable is mapped while its content is read, and no longer.
    content_ = loadDistributorContent(core::Resources(world_.contentExecutable()));
    if (terminationRequested_)
        return;
    const QString profileFolder = web::webProfileFolder();
    if (const auto problem = web::profileFolderProblem(profileFolder))
        desktop::MessageBox::message(
            title_,
            QStringLiteral("The member site's login cannot be kept for the next start: the folder %1 cannot hold "
                           "it (%2). The program works on without it.")
                .arg(profileFolder, *problem),
            Qt::PlainText);
    else
        tellOfStrayProfileEntries(profileFolder, web::setAsideStrayProfileEntries(profileFolder));
    if (terminationRequested_)
        return;
    if (!loadPage) {
        startPageOrder_ = std::make_unique<StartPageOrder>();
        loadPage = startPageOrder_->loader();
    }
    siteProfile_ = std::make_unique<web::SiteProfile>(settings.siteOrigins, profileFolder, world_, std::move(loadPage));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    colorSchemeWatch_ = std::make_unique<desktop::ColorSchemeWatch>(siteProfile_->darkColors());
    QObject::connect(colorSchemeWatch_.get(), &desktop::ColorSchemeWatch::changed, siteProfile_.get(),
                     &web::SiteProfile::showDarkColors);
#endif
    mainWindow_ = createWindow<windows::MainWindow>(content_, settings.addresses, *siteProfile_);
    QObject::connect(mainWindow_.get(), &windows::MainWindow::closed, mainWindow_.get(),
                     [this] { content_.soundFile.remove(); });
    QObject::connect(&siteProfile_->rendererRecovery(), &web::RendererRecovery::rendererCannotStart,
                     mainWindow_.get(), [this] { offerRestart(); }, Qt::QueuedConnection);
}

void Program::tellOfStrayProfileEntries(const QString &folder, const QStringList &entries)
{
    if (entries.isEmpty())
        return;
    // Names as the folder has them, however many: a few, then how many more.
    constexpr qsizetype mostNamed = 5;
    QString names = entries.mid(0, mostNamed).join(QStringLiteral(", "));
    if (entries.size() > mostNamed)
        names += QStringLiteral(" and %1 more").arg(entries.size() - mostNamed);
    desktop::MessageBox::message(
        title_,
        QStringLiteral("In the folder %1, which keeps the member site's login, some entries were links or special "
                       "files, not the program's own: %2. They were renamed with \".set-aside\" added and are not "
                       "used; the program keeps new files in their place.")
            .arg(folder, names),
        Qt::PlainText);
}

void Program::offerRestart()
{
    const auto answer = desktop::MessageBox::confirm(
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
    if (terminationRequested_) {
        mainWindow_.reset();
        return 0;
    }
    if (mainWindow_) {
        showWhenHomePageArrives(*mainWindow_, std::chrono::milliseconds(500));
        // Once the start's pages are in, start-up is over: what it freed
        // goes back to the system.
        QObject::connect(mainWindow_.get(), &windows::MainWindow::startPagesLoaded, mainWindow_.get(),
                         core::releaseFreedMemory);
        if (startPageOrder_) {
            StartPageOrder *order = startPageOrder_.get();
            const auto release = [order] { order->release(); };
            QObject::connect(mainWindow_.get(), &windows::MainWindow::homePageDrawn, order, release);
            QTimer::singleShot(std::chrono::milliseconds(500), order, release);
        }
    }
    QApplication::exec();
    if (mainWindow_)
        mainWindow_->hideWithDialogs();
    mainWindow_.reset();
    return 0;
}

void Program::terminate()
{
    terminationRequested_ = true;
    // Leaves the event loop, or the box of the start that is up; a loop
    // begun after this returns at once.
    QCoreApplication::exit(0);
}

void Program::watchTerminationSignals()
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    terminationSignals_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(terminationSignals_.get(), &QSocketNotifier::activated, terminationSignals_.get(), [this] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        terminate();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The session's end (SIGTERM, SIGHUP when its terminal goes) and Ctrl+C.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    // A write past the file size limit must fail, not kill the program.
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace app
