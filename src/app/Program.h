#pragma once

#include "OutsideWorld.h"
#include "ProgramSettings.h"
#include "StartPageOrder.h"
#include "core/Error.h"
#include "desktop/ColorSchemePreference.h"
#include "web/page/SiteProfile.h"
#include "windows/MainWindow.h"

#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace app {

// A window whose construction failed: the start cannot go on.
class StartupFailure : public core::Error {
public:
    using core::Error::Error;
};

// The program as a whole, in the application Application made: its title,
// icon and hint timing, the start (the connection check, the distributor's
// content, the main window and its dialogs), the event loop and the end.
// What it reaches outside itself comes through WORLD, which outlives it.
class Program {
public:
    explicit Program(OutsideWorld &world);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The application title, from the executable's name.
    QString title() const { return title_; }

    // Runs the start sequence: makes the web side (the site profile, whose
    // views load their pages through LOAD_PAGE, by default the engine's own
    // loading) and the main window; throws StartupFailure when the main
    // window cannot be built.
    void start(const ProgramSettings &settings, web::SiteProfile::PageLoader loadPage = {});

    windows::MainWindow *mainWindow() const { return mainWindow_.get(); }
    // The web side, once start() has made it.
    web::SiteProfile *siteProfile() const { return siteProfile_.get(); }
    // The distributor's content for the run, read by start(); its sound file
    // is removed when the main window closes.
    const core::DistributorContent &content() const { return content_; }

    // Brings the main window to the front and gives it the focus, restored
    // if it was minimized; nothing before it is first shown.
    void activateMainWindow();

    // Runs the event loop, in which the main window shows maximized once its
    // HOME page begins to arrive (showWhenHomePageArrives()); then hides and
    // destroys the windows, the dialogs newest first. Returns the exit code.
    int run();

    // Whether the run ended so that the program starts again (the web
    // engine could no longer show pages, and the user chose to).
    bool restartRequested() const { return restartRequested_; }

    // Ends the run without closing the main window (the session ends,
    // SIGTERM, SIGHUP, SIGINT): the main window's close does not run. Any
    // time: from a box of the start on, the start goes no further and the
    // event loop does not begin.
    void terminate();
    bool terminationRequested() const { return terminationRequested_; }

    // Builds a window; a failure becomes a StartupFailure naming its class
    // as its meta-object reads it.
    template <class Window, class... Args>
    static std::unique_ptr<Window> createWindow(Args &&...args)
    {
        try {
            return std::make_unique<Window>(std::forward<Args>(args)...);
        } catch (const std::exception &e) {
            throw StartupFailure(QStringLiteral("%1: %2").arg(QString::fromLatin1(Window::staticMetaObject.className()),
                                                             QString::fromUtf8(e.what())));
        }
    }

private:
    void watchTerminationSignals();
    // Tells once, in one box, which ENTRIES of the web profile's FOLDER were
    // set aside before the engine opened it; nothing when there are none.
    void tellOfStrayProfileEntries(const QString &folder, const QStringList &entries);
    // The engine can start no renderer: offers to start the program again.
    void offerRestart();

    OutsideWorld &world_;
    // Hears the termination signals.
    std::unique_ptr<QSocketNotifier> terminationSignals_;
    // The start's page loads; outlives the profile that loads through it.
    std::unique_ptr<StartPageOrder> startPageOrder_;
    std::unique_ptr<web::SiteProfile> siteProfile_;
    // The desktop's colour scheme, followed while the program runs where
    // the engine can (Qt 6.8).
    std::unique_ptr<desktop::ColorSchemeWatch> colorSchemeWatch_;
    // Outlives the windows, which show it.
    core::DistributorContent content_;
    std::unique_ptr<windows::MainWindow> mainWindow_;
    QString title_;
    bool restartRequested_ = false;
    bool terminationRequested_ = false;
};

} // namespace app
