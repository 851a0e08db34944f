#pragma once

#include "core/DistributorContent.h"
#include "desktop/LauncherCount.h"
#include "desktop/TrayIcon.h"
#include "sound/SoundSystemStart.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QWebEnginePage;

namespace web {
class BrowsingControls;
class SiteProfile;
class SiteView;
}
namespace widgets {
class PictureButton;
}
namespace dialogs {
class AboutDialog;
class DistributorDialog;
}

namespace windows {

class HowToDialog;
class SiteTabs;
class ToolBar;

// The main window: a toolbar of five commands over four tabs of site pages.
// It shows the distributor's content, which the program holds for the run,
// and owns the three dialogs its commands show. Closing it ends the program.
// Its parts carry object names: "toolBar", the buttons "howToButton",
// "signUpButton", "distributorButton", "aboutButton", "exitButton", the
// "siteTabs" and their views "homeView", "joinView", "loginView",
// "contactView".
// A notification of the site's that the user clicks brings the window to
// the front on the tab (or the how-to dialog) whose page sent it; while
// neither the window nor one of its own is the active window, the
// notifications since the user last looked are counted on its launcher
// (desktop::LauncherCount), and on its tray icon where the desktop has a
// tray (desktop::TrayIcon: a click on it brings the window to the front,
// its menu offers the window and Exit).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The addresses the window and its dialogs show or open.
    struct Addresses {
        // The member site's base address: scheme and host, no path, no
        // trailing "/"; every page address is this base followed directly
        // by a path.
        QString siteBase;
        // The payment service's referral sign-up page (Sign Up).
        QString signUp;
        // The author's address (the About dialog).
        QString authorMail;
    };

    // Builds the window and its dialogs, with views of SITE_PROFILE, and
    // requests the four site pages, then the how-to page. CONTENT and
    // SITE_PROFILE outlive the window.
    MainWindow(const core::DistributorContent &content, const Addresses &addresses, web::SiteProfile &siteProfile);
    ~MainWindow() override;

    const core::DistributorContent &content() const { return content_; }

    dialogs::DistributorDialog *distributorDialog() const { return distributorDialog_.get(); }
    dialogs::AboutDialog *aboutDialog() const { return aboutDialog_.get(); }
    HowToDialog *howToDialog() const { return howToDialog_.get(); }

    // Hides the dialogs, then the window, without closing anything.
    void hideWithDialogs();

    // The count of the site's notifications on the launcher.
    int unreadNotifications() const { return unreadNotifications_; }

signals:
    // The HOME page has begun to arrive (its response has come and it is
    // being committed to the view) or its load has ended.
    void homePageArriving();
    // The HOME page has been drawn in the shown window: its load has ended
    // and its view has drawn since the window was first exposed.
    void homePageDrawn();
    // Every page asked for at start (the four tabs' and the how-to page) has
    // finished loading, or failed, once. Never sent when none was asked for.
    void startPagesLoaded();
    // The window was closed (Exit, the window manager): the run ends.
    void closed();

public slots:
    // Asks "Are You Sure to Exit?"; Yes closes the window.
    void confirmExit();
    void openSignUpPage();
    void showDistributorDialog();
    void showAboutDialog();
    void showHowToDialog();
    // Shows the window maximized, its HOME page only once the window system
    // has exposed the window at its maximized size.
    void showMaximizedDrawingHomeOnce();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void buildSiteTabs();
    void requestSitePages();
    void watchStartPages();
    void watchHomePage();
    // Sends homePageDrawn() at HOME's first drawing once it has loaded in
    // the exposed window.
    void awaitHomeDrawing();
    // The tabs' hint names the page now selected.
    void updateTabHint();
    // The find bar and the download bar go with the page shown, beneath it.
    void moveBrowsingBarsTo(int tabIndex);
    // Ctrl+PageDown, Ctrl+PageUp, Ctrl+Tab and Ctrl+Shift+Tab.
    void addTabSwitchingKeys();
    void watchSiteNotifications();
    // The icon in the desktop's tray and what its click and menu do.
    void buildTrayIcon();
    // Shows COUNT of the site's notifications on the launcher and the tray.
    void showUnreadCount(int count);
    // Brings the window to the front, restored if it was minimized; nothing
    // before it is first shown.
    void bringToFront();
    // Whether the active window is this one or one of its own.
    bool isUserLooking() const;
    // Brings the window, and the tab or dialog showing PAGE, to the front.
    void showPageOfNotification(QWebEnginePage *page);
    web::SiteView *homeView() const { return tabViews_.front(); }
    // The tabs' views and the how-to dialog's.
    std::vector<web::SiteView *> siteViews() const;

    const core::DistributorContent &content_;
    Addresses addresses_;
    web::SiteProfile &siteProfile_;
    int startPagesLoading_ = 0;
    int unreadNotifications_ = 0;
    desktop::LauncherCount launcherCount_;
    std::unique_ptr<desktop::TrayIcon> trayIcon_;
    bool homePageLoaded_ = false;
    bool homePageExposed_ = false;

    ToolBar *toolBar_ = nullptr;
    widgets::PictureButton *howToButton_ = nullptr;
    widgets::PictureButton *signUpButton_ = nullptr;
    widgets::PictureButton *distributorButton_ = nullptr;
    widgets::PictureButton *aboutButton_ = nullptr;
    widgets::PictureButton *exitButton_ = nullptr;
    SiteTabs *siteTabs_ = nullptr;
    // The tabs' views, in the order of the tab table (dialogs::siteTabPages()).
    std::array<web::SiteView *, 4> tabViews_{};
    // Reload, history, zoom, find, print and downloads for the shown tab.
    web::BrowsingControls *browsing_ = nullptr;

    // Destroyed newest first, before the window itself.
    // GStreamer's start, once the start's pages are in: the recording's
    // player, made with its dialog, finds it started.
    sound::SoundSystemStart soundSystemStart_;
    std::unique_ptr<dialogs::DistributorDialog> distributorDialog_;
    std::unique_ptr<dialogs::AboutDialog> aboutDialog_;
    std::unique_ptr<HowToDialog> howToDialog_;
};

} // namespace windows
