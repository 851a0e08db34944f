#include "MainWindow.h"

#include "AboutDialog.h"
#include "DistributorDialog.h"
#include "HowToDialog.h"
#include "PageAddresses.h"
#include "SiteTabs.h"
#include "ToolBar.h"
#include "desktop/DesktopHandOff.h"
#include "web/BrowsingControls.h"
#include "web/DownloadBar.h"
#include "web/FindBar.h"
#include "web/SiteView.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/FirstExpose.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <utility>

namespace windows {

using widgets::connectReportingErrors;
using widgets::PictureButton;

MainWindow::MainWindow(core::DistributorContent content, const ProgramSettings &settings)
    : QWidget(nullptr, Qt::Window), content_(std::move(content)), settings_(settings)
{
    setWindowTitle(QStringLiteral("Welcome To Zentravo  The Easy Way To Make Money Online Now!!!"));
    setWindowIcon(QIcon(widgets::renderArtwork(QStringLiteral("window-icon.svg"), {32, 32})));
    setFont(widgets::designFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    buildToolBar();
    buildSiteTabs();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(siteTabs, 1);

    // Bounds when not maximized: the frame at -4, -4, 808 x 578 outside,
    // 800 x 544 inside.
    resize(800, 544);
    move(-4, -4);
    setTabOrder(toolBar, siteTabs);

    widgets::reportingErrors([this] { requestSitePages(); });
    distributorDialog_ = std::make_unique<DistributorDialog>(this, content_);
    aboutDialog_ = std::make_unique<AboutDialog>(this, settings_.authorMailAddress);
    howToDialog_ = std::make_unique<HowToDialog>(this, settings_);
    watchStartPages();
    // GStreamer starts once the start's pages are in, off the user-interface
    // thread, and the recording waits ready for Play.
    connect(this, &MainWindow::startPagesLoaded, distributorDialog_.get(), &DistributorDialog::prepareRecording);
}

MainWindow::~MainWindow()
{
    howToDialog_.reset();
    aboutDialog_.reset();
    distributorDialog_.reset();
}

void MainWindow::buildToolBar()
{
    toolBar = new ToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setAccessibleName(tr("Commands"));
    toolBar->setGeometry(0, 0, 800, 47);
    toolBar->setFixedHeight(47);

    const auto button = [this](const QRect &bounds, const QString &caption, const QString &hint,
                               const QString &artwork, QSize pictureSize) {
        auto *b = new PictureButton(toolBar, bounds, caption, artwork, pictureSize);
        widgets::setHint(b, hint);
        b->setAccessibleName(caption);
        return b;
    };
    howToButton = button({0, 2, 153, 39}, QStringLiteral("How To Make Money"), QStringLiteral("How To Make Money "),
                         QStringLiteral("howto.svg"), {15, 23});
    signUpButton = button({153, 2, 163, 39}, QStringLiteral("Free! Paypal Sign Up"), QStringLiteral("Paypal Sign Up"),
                          QStringLiteral("signup.svg"), {45, 13});
    distributorButton = button({316, 2, 89, 39}, QStringLiteral("Distributor"), QStringLiteral("About Your Upline"),
                               QStringLiteral("distributor.svg"), {20, 26});
    aboutButton = button({405, 2, 88, 39}, QStringLiteral("About"), QStringLiteral("About "),
                         QStringLiteral("about.svg"), {21, 28});
    exitButton = button({493, 2, 81, 39}, QStringLiteral("Exit"), QStringLiteral("Exit"),
                        QStringLiteral("exit.svg"), {24, 20});
    howToButton->setAccessibleDescription(tr("Shows the site's how-to page"));
    signUpButton->setAccessibleDescription(tr("Opens the payment service's sign-up page in the desktop's browser"));
    distributorButton->setAccessibleDescription(tr("Shows your distributor's photograph, letter and recording"));
    aboutButton->setAccessibleDescription(tr("About this program"));
    exitButton->setAccessibleDescription(tr("Ends the program"));

    connectReportingErrors(howToButton, &PictureButton::clicked, this, &MainWindow::showHowToDialog);
    connectReportingErrors(signUpButton, &PictureButton::clicked, this, &MainWindow::openSignUpPage);
    connectReportingErrors(distributorButton, &PictureButton::clicked, this, &MainWindow::showDistributorDialog);
    connectReportingErrors(aboutButton, &PictureButton::clicked, this, &MainWindow::showAboutDialog);
    connectReportingErrors(exitButton, &PictureButton::clicked, this, &MainWindow::confirmExit);
}

void MainWindow::buildSiteTabs()
{
    siteTabs = new SiteTabs(this, {0, 47, 800, 497});
    siteTabs->tabBar()->setFont(widgets::designFont(11));
    widgets::setHint(siteTabs, QStringLiteral("Home"));
    siteTabs->setAccessibleName(tr("Site pages"));

    const auto page = [this](const QString &caption, const QString &name) {
        auto *p = new QWidget(siteTabs);
        p->setAccessibleName(name);
        auto *view = new web::SiteView(p, {0, 0, 792, 469}, settings_.siteOrigins);
        view->setAccessibleName(name);
        if (view->view())
            view->view()->setAccessibleName(name);
        auto *layout = new QVBoxLayout(p);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        siteTabs->addTab(p, caption);
        return view;
    };
    homeView = page(QStringLiteral("HOME"), tr("Home page"));
    joinView = page(QStringLiteral("JOIN"), tr("Join page"));
    loginView = page(QStringLiteral("MEMBER LOGIN"), tr("Member login page"));
    contactView = page(QStringLiteral("CONTACT US"), tr("Contact us page"));
    siteTabs->setCurrentIndex(0);
    // The window starts with the tab row in the keyboard's hands, as before
    // the toolbar's buttons took the focus from Tab.
    siteTabs->setFocus();

    connectReportingErrors(siteTabs, &SiteTabs::clicked, this, &MainWindow::updateTabHint);

    browsing = new web::BrowsingControls(this, settings_.siteOrigins);
    for (web::SiteView *view : {homeView, joinView, loginView, contactView})
        if (view->view())
            browsing->addView(view->view());
    moveBrowsingBarsTo(siteTabs->currentIndex());
    connect(siteTabs, &QTabWidget::currentChanged, this, &MainWindow::moveBrowsingBarsTo);
}

void MainWindow::moveBrowsingBarsTo(int tabIndex)
{
    QWidget *page = siteTabs->widget(tabIndex);
    auto *layout = page ? qobject_cast<QVBoxLayout *>(page->layout()) : nullptr;
    if (!layout)
        return;
    int position = 0;
    for (QWidget *bar : {static_cast<QWidget *>(browsing->findBar()), static_cast<QWidget *>(browsing->downloadBar())}) {
        // A widget given a new parent is hidden: it keeps what it was.
        const bool shown = !bar->isHidden();
        layout->insertWidget(position++, bar);
        bar->setVisible(shown);
    }
}

void MainWindow::requestSitePages()
{
    const PageAddresses pages = composePageAddresses(settings_.siteBaseAddress, content_.emailText);
    homeView->navigate(pages.home.toStdU16String());
    joinView->navigate(pages.join.toStdU16String());
    loginView->navigate(pages.login.toStdU16String());
    contactView->navigate(pages.contact.toStdU16String());
}

void MainWindow::watchStartPages()
{
    // Pages load only once the event loop runs, after the constructor: no
    // load can end before it is watched.
    for (web::SiteView *view : {homeView, joinView, loginView, contactView, howToDialog_->howToView}) {
        if (!view->view() || !view->hasNavigated())
            continue;
        ++startPagesLoading_;
        connect(
            view->view(), &QWebEngineView::loadFinished, this,
            [this] {
                if (--startPagesLoading_ == 0)
                    emit startPagesLoaded();
            },
            Qt::SingleShotConnection);
    }
}

void MainWindow::showMaximizedWhenHomePageArrives(std::chrono::milliseconds longestWait)
{
    const auto showOnce = [this] {
        if (!std::exchange(shownOnce_, true))
            showMaximizedDrawingHomeOnce();
    };
    QTimer::singleShot(longestWait, this, showOnce);
    if (QWebEngineView *home = homeView->view()) {
        // The load starts at progress 0; anything more means the page's
        // response has come and the page is being committed to the view.
        connect(home, &QWebEngineView::loadProgress, this, [showOnce](int percent) {
            if (percent > 0)
                showOnce();
        });
        connect(home, &QWebEngineView::loadFinished, this, showOnce);
    }
}

void MainWindow::showMaximizedDrawingHomeOnce()
{
    showMaximized();
    QWebEngineView *home = homeView->view();
    if (!home)
        return;
    // Shown with the window, the page has taken the window's normal size;
    // the maximized size comes a moment later, when the window manager
    // answers. Left visible, the engine would draw the page at both sizes
    // and keep the first drawing's tiles for some seconds. The page is
    // hidden from the engine before it could draw (the engine hears of the
    // showing and the hiding in one go) until the window is first exposed,
    // with its final size. The view itself stays shown: a web view that
    // appears in a window already on the screen makes Qt map the window
    // anew for OpenGL composition, and the window would flicker.
    QWebEnginePage *page = home->page();
    page->setVisible(false);
    widgets::onFirstExpose(windowHandle(), page, [page] { page->setVisible(true); });
}

void MainWindow::updateTabHint()
{
    if (const auto hint = hintForPage(siteTabs->currentIndex()))
        widgets::setHint(siteTabs, *hint);
}

void MainWindow::confirmExit()
{
    // A page's box that is up is answered as cancelled; then Exit asks.
    for (web::SiteView *view : {homeView, joinView, loginView, contactView, howToDialog_->howToView})
        view->cancelScriptBox();
    if (widgets::MessageBox::confirm(QStringLiteral("Confirm"), QStringLiteral("Are You Sure to Exit?")) ==
        QMessageBox::Yes)
        close();
}

void MainWindow::openSignUpPage() { desktop::handOff(settings_.signUpAddress); }

void MainWindow::showDistributorDialog() { distributorDialog_->showOverMainWindow(); }

void MainWindow::showAboutDialog() { aboutDialog_->showOverMainWindow(); }

void MainWindow::showHowToDialog() { howToDialog_->showOverMainWindow(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    content_.soundFile.remove();
    event->accept();
    QCoreApplication::quit();
}

} // namespace windows
