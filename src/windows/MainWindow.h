#pragma once

#include "ProgramSettings.h"
#include "core/DistributorContent.h"

#include <QWidget>
#include <chrono>
#include <memory>

class QFrame;

namespace web {
class BrowsingControls;
class SiteView;
}
namespace widgets {
class PictureButton;
}

namespace windows {

class AboutDialog;
class DistributorDialog;
class HowToDialog;
class SiteTabs;

// The main window: a toolbar of five commands over four tabs of site pages.
// It holds the distributor's content for the run and owns the three dialogs
// its commands show. Closing it deletes the sound file and ends the program.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the window and its dialogs and requests the four site pages,
    // then the how-to page.
    MainWindow(core::DistributorContent content, const ProgramSettings &settings);
    ~MainWindow() override;

    const core::DistributorContent &content() const { return content_; }

    // Shows the window maximized once the HOME page has begun to arrive or
    // its load has ended, and after longestWait at the latest. Until then the
    // user-interface thread, which the web engine shares, sends the start's
    // page requests on their way instead of drawing the maximized window
    // first: under a software renderer that drawing takes longer than
    // everything else before the requests leave.
    void showMaximizedWhenHomePageArrives(std::chrono::milliseconds longestWait);

    QFrame *toolBar;
    widgets::PictureButton *howToButton;
    widgets::PictureButton *signUpButton;
    widgets::PictureButton *distributorButton;
    widgets::PictureButton *aboutButton;
    widgets::PictureButton *exitButton;
    SiteTabs *siteTabs;
    web::SiteView *homeView;
    web::SiteView *joinView;
    web::SiteView *loginView;
    web::SiteView *contactView;
    // Reload, history, zoom, find, print and downloads for the shown tab.
    web::BrowsingControls *browsing;

    DistributorDialog *distributorDialog() const { return distributorDialog_.get(); }
    AboutDialog *aboutDialog() const { return aboutDialog_.get(); }
    HowToDialog *howToDialog() const { return howToDialog_.get(); }

signals:
    // Every page asked for at start (the four tabs' and the how-to page) has
    // finished loading, or failed, once. Never sent when none was asked for.
    void startPagesLoaded();

public slots:
    // Asks "Are You Sure to Exit?"; Yes closes the window.
    void confirmExit();
    void openSignUpPage();
    void showDistributorDialog();
    void showAboutDialog();
    void showHowToDialog();
    // The tabs' hint names the page now selected.
    void updateTabHint();
    // The find bar and the download bar go with the page shown, under the
    // tab row.
    void moveBrowsingBarsTo(int tabIndex);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void buildSiteTabs();
    void requestSitePages();
    void watchStartPages();
    // Shows the window maximized, its HOME page only once the window system
    // has exposed the window at its maximized size.
    void showMaximizedDrawingHomeOnce();

    core::DistributorContent content_;
    ProgramSettings settings_;
    bool shownOnce_ = false;
    int startPagesLoading_ = 0;
    // Destroyed newest first, before the window itself.
    std::unique_ptr<DistributorDialog> distributorDialog_;
    std::unique_ptr<AboutDialog> aboutDialog_;
    std::unique_ptr<HowToDialog> howToDialog_;
};

} // namespace windows
