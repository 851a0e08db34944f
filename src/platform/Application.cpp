#include "Application.h"

#include "ApplicationTitle.h"
#include "MessageBox.h"

#include <QFile>
#include <QIcon>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

Application *theInstance = nullptr;
int signalPipe[2] = {-1, -1};

// Hints show half a second after the pointer comes to rest.
class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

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

Application::Application(int &argc, char **argv)
{
    // The web views draw through Qt Quick over OpenGL, whose compiled shader
    // programs Qt would otherwise keep under the user's cache folder: a
    // handful of small shaders, cheaper to compile at each start than a
    // folder the program leaves behind.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    // Tests bring their own QApplication.
    if (!QCoreApplication::instance())
        app_ = std::make_unique<QApplication>(argc, argv);
    theInstance = this;
    title_ = applicationTitleFromPath(executablePath());
    QCoreApplication::setApplicationName(title_);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new HintTimingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/artwork/mainicon.svg")));
    watchTerminationSignals();
}

Application::~Application()
{
    destroyForms();
    theInstance = nullptr;
}

Application *Application::instance() { return theInstance; }

QString Application::title()
{
    return theInstance ? theInstance->title_ : QCoreApplication::applicationName();
}

void Application::adopt(Form *form, std::function<void()> resetName)
{
    forms_.push_back({std::unique_ptr<Form>(form), std::move(resetName)});
}

Form *Application::mainForm() const { return forms_.empty() ? nullptr : forms_.front().form.get(); }

void Application::activateMainForm()
{
    Form *main = mainForm();
    if (!main || !main->isVisible())
        return;
    main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->raise();
    main->activateWindow();
}

int Application::run()
{
    if (auto *main = mainForm())
        main->showMaximized();
    QApplication::exec();
    for (auto &slot : forms_)
        slot.form->hide();
    destroyForms();
    return 0;
}

void Application::destroyForms()
{
    while (!forms_.empty()) {
        Slot slot = std::move(forms_.back());
        forms_.pop_back();
        slot.form.reset();
        slot.resetName();
    }
}

QString Application::withFinalStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void Application::handleException(const QString &message)
{
    MessageBox::error(title(), withFinalStop(message));
}

void Application::terminate() { QCoreApplication::exit(0); }

void Application::watchTerminationSignals()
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

} // namespace platform
