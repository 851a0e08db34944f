#include "MainWindow.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/DistributorDialog.h"
#include "HowToDialog.h"
#include "dialogs/PageAddresses.h"
#include "dialogs/SiteTabPages.h"
#include "SiteTabs.h"
#include "ToolBar.h"
#include "desktop/DesktopHandOff.h"
#include "web/browsing/BrowsingControls.h"
#include "web/browsing/FindBar.h"
#include "web/downloads/DownloadBar.h"
#include "web/page/SiteNotifications.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "widgets/Artwork.h"
#include "widgets/ErrorBox.h"
#include "widgets/FirstExpose.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "desktop/MessageBox.h"
#include "widgets/PictureButton.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QHBoxLayout>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <functional>
#include <utility>
#include <vector>

namespace windows {

using widgets::connectReportingErrors;
using widgets::PictureButton;

MainWindow::MainWindow(const core::DistributorContent &content, const Addresses &addresses,
                       web::SiteProfile &siteProfile)
    : QWidget(nullptr, Qt::Window), content_(content), addresses_(addresses), siteProfile_(siteProfile),
      launcherCount_(QGuiApplication::desktopFileName())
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
    layout->addWidget(toolBar_);
    layout->addWidget(siteTabs_, 1);

    // Bounds when not maximized: the frame at -4, -4, 808 x 578 outside,
    // 800 x 544 inside.
    resize(800, 544);
    move(-4, -4);
    setTabOrder(toolBar_, siteTabs_);

    widgets::reportingErrors([this] { requestSitePages(); });
    distributorDialog_ = std::make_unique<dialogs::DistributorDialog>(this, content_, siteProfile_.handOff());
    aboutDialog_ = std::make_unique<dialogs::AboutDialog>(this, addresses_.authorMail, siteProfile_.handOff());
    howToDialog_ = std::make_unique<HowToDialog>(this, addresses_.siteBase, siteProfile_);
    watchStartPages();
    watchHomePage();
    watchSiteNotifications();
    buildTrayIcon();
    // GStreamer starts once the start's pages are in, off the user-interface
    // thread; the recording is made ready when the dialog first shows.
    connect(this, &MainWindow::startPagesLoaded, this, [this] { soundSystemStart_.start(); });
}

MainWindow::~MainWindow()
{
    howToDialog_.reset();
    aboutDialog_.reset();
    distributorDialog_.reset();
}

void MainWindow::buildToolBar()
{
    toolBar_ = new ToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setAccessibleName(tr("Commands"));
    toolBar_->setFixedHeight(47);
    // The buttons stand side by side from the left edge, 2 pixels below
    // the top line, each at its own fixed size.
    auto *row = new QHBoxLayout(toolBar_);
    row->setContentsMargins(0, 2, 0, 6);
    row->setSpacing(0);

    const auto button = [this, row](const char *name, QSize size, const QString &caption, const QString &hint,
                                    const QString &artwork, QSize pictureSize) {
        auto *b = new PictureButton(toolBar_, QRect(QPoint(), size), caption, artwork, pictureSize);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(size);
        widgets::setHint(b, hint);
        b->setAccessibleName(caption);
        row->addWidget(b);
        return b;
    };
    howToButton_ = button("howToButton", {153, 39}, QStringLiteral("How To Make Money"),
                          QStringLiteral("How To Make Money "), QStringLiteral("howto.svg"), {15, 23});
    signUpButton_ = button("signUpButton", {163, 39}, QStringLiteral("Free! Paypal Sign Up"),
                           QStringLiteral("Paypal Sign Up"), QStringLiteral("signup.svg"), {45, 13});
    distributorButton_ = button("distributorButton", {89, 39}, QStringLiteral("Distributor"),
                                QStringLiteral("About Your Upline"), QStringLiteral("distributor.svg"), {20, 26});
    aboutButton_ = button("aboutButton", {88, 39}, QStringLiteral("About"), QStringLiteral("About "),
                          QStringLiteral("about.svg"), {21, 28});
    exitButton_ = button("exitButton", {81, 39}, QStringLiteral("Exit"), QStringLiteral("Exit"),
                         QStringLiteral("exit.svg"), {24, 20});
    row->addStretch(1);
    howToButton_->setAccessibleDescription(tr("Shows the site's how-to page"));
    signUpButton_->setAccessibleDescription(tr("Opens the payment service's sign-up page in the desktop's browser"));
    distributorButton_->setAccessibleDescription(tr("Shows your distributor's photograph, letter and recording"));
    aboutButton_->setAccessibleDescription(tr("About this program"));
    exitButton_->setAccessibleDescription(tr("Ends the program"));

    connectReportingErrors(howToButton_, &PictureButton::clicked, this, &MainWindow::showHowToDialog);
    connectReportingErrors(signUpButton_, &PictureButton::clicked, this, &MainWindow::openSignUpPage);
    connectReportingErrors(distributorButton_, &PictureButton::clicked, this, &MainWindow::showDistributorDialog);
    connectReportingErrors(aboutButton_, &PictureButton::clicked, this, &MainWindow::showAboutDialog);
    connectReportingErrors(exitButton_, &PictureButton::clicked, this, &MainWindow::confirmExit);
}

void MainWindow::buildSiteTabs()
{
    siteTabs_ = new SiteTabs(this);
    siteTabs_->setObjectName(QStringLiteral("siteTabs"));
    siteTabs_->tabBar()->setFont(widgets::designFont(11));
    widgets::setHint(siteTabs_, *dialogs::hintForPage(0));
    siteTabs_->setAccessibleName(tr("Site pages"));

    for (std::size_t index = 0; index < tabViews_.size(); ++index) {
        const dialogs::SiteTabPage &tab = dialogs::siteTabPages()[index];
        auto *p = new QWidget(siteTabs_);
        const QString accessibleName = tr(tab.accessibleName);
        p->setAccessibleName(accessibleName);
        auto *view = new web::SiteView(siteProfile_, p);
        view->setObjectName(QLatin1String(tab.viewName));
        view->setAccessibleName(accessibleName);
        auto *layout = new QVBoxLayout(p);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        siteTabs_->addTab(p, QLatin1String(tab.caption));
        tabViews_[index] = view;
    }
    siteTabs_->setCurrentIndex(0);
    // The window starts with the keyboard on the tab row: the toolbar's
    // buttons take the focus only from Tab.
    siteTabs_->setFocus();

    connectReportingErrors(siteTabs_, &SiteTabs::clicked, this, &MainWindow::updateTabHint);

    browsing_ = new web::BrowsingControls(this, siteProfile_);
    for (web::SiteView *view : tabViews_)
        browsing_->addView(view);
    moveBrowsingBarsTo(siteTabs_->currentIndex());
    connect(siteTabs_, &QTabWidget::currentChanged, this, &MainWindow::moveBrowsingBarsTo);
    addTabSwitchingKeys();
}

void MainWindow::addTabSwitchingKeys()
{
    const auto add = [this](const QList<QKeySequence> &keys, int step) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step] { siteTabs_->switchBy(step); });
        addAction(action);
    };
    add({Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_Tab}, +1);
    // Shift+Tab arrives as Backtab, with or without Shift named.
    add({Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_Backtab}, -1);
}

void MainWindow::watchSiteNotifications()
{
    web::SiteNotifications &notifications = siteProfile_.notifications();
    connect(&notifications, &web::SiteNotifications::clicked, this, &MainWindow::showPageOfNotification);
    connect(&notifications, &web::SiteNotifications::shown, this, [this] {
        if (!isUserLooking())
            showUnreadCount(unreadNotifications_ + 1);
    });
    // The user looks again: the count goes.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (unreadNotifications_ == 0 || !isUserLooking())
            return;
        showUnreadCount(0);
    });
}

void MainWindow::buildTrayIcon()
{
    const QString title = QCoreApplication::applicationName();
    trayIcon_ = std::make_unique<desktop::TrayIcon>(
        title, QGuiApplication::windowIcon(),
        desktop::TrayIcon::MenuTexts{QStringLiteral("Show %1").arg(title), QStringLiteral("Exit")});
    // Coming back by the tray clears the count as any return to the window does.
    connect(trayIcon_.get(), &desktop::TrayIcon::windowRequested, this, &MainWindow::bringToFront);
    // Exit asks as the toolbar's Exit does.
    connectReportingErrors(trayIcon_.get(), &desktop::TrayIcon::exitRequested, this, &MainWindow::confirmExit);
}

void MainWindow::showUnreadCount(int count)
{
    unreadNotifications_ = count;
    launcherCount_.show(count);
    trayIcon_->showCount(count);
}

void MainWindow::bringToFront()
{
    if (!isVisible())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

bool MainWindow::isUserLooking() const
{
    // The window itself, or one of its dialogs or boxes.
    for (const QWidget *active = QApplication::activeWindow(); active; active = active->parentWidget())
        if (active == this)
            return true;
    return false;
}

void MainWindow::showPageOfNotification(QWebEnginePage *page)
{
    if (!isVisible())
        return;
    bringToFront();
    for (int index = 0; index < siteTabs_->count(); ++index)
        for (web::SiteView *view : tabViews_)
            if (page && view->page() == page && siteTabs_->widget(index)->isAncestorOf(view)) {
                siteTabs_->setCurrentIndex(index);
                updateTabHint();
                return;
            }
    if (page && howToDialog_->howToView()->page() == page)
        howToDialog_->showOverMainWindow();
}

void MainWindow::moveBrowsingBarsTo(int tabIndex)
{
    QWidget *page = siteTabs_->widget(tabIndex);
    auto *layout = page ? qobject_cast<QVBoxLayout *>(page->layout()) : nullptr;
    if (!layout)
        return;
    // Beneath the page: a bar that comes or goes takes its room from the
    // page's bottom, and the page does not move under the pointer.
    for (QWidget *bar : {static_cast<QWidget *>(browsing_->findBar()), static_cast<QWidget *>(browsing_->downloadBar())}) {
        // A widget given a new parent is hidden: it keeps what it was.
        const bool shown = !bar->isHidden();
        layout->addWidget(bar);
        bar->setVisible(shown);
    }
}

void MainWindow::requestSitePages()
{
    for (std::size_t index = 0; index < tabViews_.size(); ++index)
        tabViews_[index]->navigate(QUrl(
            dialogs::pageAddress(addresses_.siteBase, content_.emailText, dialogs::siteTabPages()[index])));
}

std::vector<web::SiteView *> MainWindow::siteViews() const
{
    std::vector<web::SiteView *> views(tabViews_.begin(), tabViews_.end());
    views.push_back(howToDialog_->howToView());
    return views;
}

void MainWindow::watchStartPages()
{
    // Pages load only once the event loop runs, after the constructor: no
    // load can end before it is watched.
    for (web::SiteView *view : siteViews()) {
        if (!view->hasNavigated())
            continue;
        ++startPagesLoading_;
        connect(
            view, &QWebEngineView::loadFinished, this,
            [this] {
                if (--startPagesLoading_ == 0)
                    emit startPagesLoaded();
            },
            Qt::SingleShotConnection);
    }
}

void MainWindow::watchHomePage()
{
    // The load starts at progress 0; anything more means the page's
    // response has come and the page is being committed to the view.
    connect(homeView(), &QWebEngineView::loadProgress, this, [this](int percent) {
        if (percent > 0)
            emit homePageArriving();
    });
    connect(homeView(), &QWebEngineView::loadFinished, this, &MainWindow::homePageArriving);
    connect(
        homeView(), &QWebEngineView::loadFinished, this,
        [this] {
            homePageLoaded_ = true;
            awaitHomeDrawing();
        },
        Qt::SingleShotConnection);
}

namespace {

// Calls ACTION at the next paint of WIDGET, once.
class NextPaintWatch : public QObject {
public:
    NextPaintWatch(QWidget *widget, std::function<void()> action) : QObject(widget), action_(std::move(action))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && action_) {
            watched->removeEventFilter(this);
            deleteLater();
            std::exchange(action_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void MainWindow::awaitHomeDrawing()
{
    if (!homePageLoaded_ || !homePageExposed_)
        return;
    QWidget *drawing = homeView()->focusProxy();
    if (!drawing) {
        emit homePageDrawn();
        return;
    }
    new NextPaintWatch(drawing, [this] { emit homePageDrawn(); });
}

void MainWindow::showMaximizedDrawingHomeOnce()
{
    showMaximized();
    // Shown with the window, the page has taken the window's normal size;
    // the maximized size comes a moment later, when the window manager
    // answers. Left visible, the engine would draw the page at both sizes
    // and keep the first drawing's tiles for some seconds. The page is
    // hidden from the engine before it could draw (the engine hears of the
    // showing and the hiding in one go) until the window is first exposed,
    // with its final size. The view itself stays shown: a web view that
    // appears in a window already on the screen makes Qt map the window
    // anew for OpenGL composition, and the window would flicker.
    QWebEnginePage *page = homeView()->page();
    page->setVisible(false);
    widgets::onFirstExpose(windowHandle(), page, [this, page] {
        page->setVisible(true);
        homePageExposed_ = true;
        awaitHomeDrawing();
    });
}

void MainWindow::hideWithDialogs()
{
    for (QWidget *dialog : std::initializer_list<QWidget *>{distributorDialog_.get(), aboutDialog_.get(),
                                                           howToDialog_.get()})
        dialog->hide();
    hide();
}

void MainWindow::updateTabHint()
{
    if (const auto hint = dialogs::hintForPage(siteTabs_->currentIndex()))
        widgets::setHint(siteTabs_, *hint);
}

void MainWindow::confirmExit()
{
    // A page's box that is up is answered as cancelled; then Exit asks.
    for (web::SiteView *view : siteViews())
        view->cancelScriptBox();
    if (desktop::MessageBox::confirm(QStringLiteral("Confirm"), QStringLiteral("Are You Sure to Exit?")) ==
        QMessageBox::Yes)
        close();
}

void MainWindow::openSignUpPage() { siteProfile_.handOff().handOff(addresses_.signUp); }

void MainWindow::showDistributorDialog() { distributorDialog_->showOverMainWindow(); }

void MainWindow::showAboutDialog() { aboutDialog_->showOverMainWindow(); }

void MainWindow::showHowToDialog() { howToDialog_->showOverMainWindow(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
    QCoreApplication::quit();
}

} // namespace windows
