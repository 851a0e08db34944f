#include "app/Program.h"
#include "desktop/Beep.h"
#include "web/browsing/FindBar.h"
#include "web/page/SiteView.h"
#include "desktop/MessageBox.h"
#include "widgets/PictureButton.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DistributorDialog.h"
#include "windows/HowToDialog.h"
#include "windows/MainWindow.h"
#include "windows/SiteTabs.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QTabBar>
#include <QToolTip>
#include <QWebEngineProfile>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;
using namespace windows;
using namespace dialogs;
using namespace desktop;
using namespace web;
using testsupport::Content;
using testsupport::ProgramFixture;
using testsupport::errorTexts;

namespace {

const QString kBase = QStringLiteral("https://members.test.example");

QStringList expectedPages(const QString &referral)
{
    return {kBase, kBase + QStringLiteral("/member/member.php?ref=") + referral, kBase + QStringLiteral("/login/login.php"),
            kBase + QStringLiteral("/contactus/contactus.php"), kBase + QStringLiteral("/howto/howto.php")};
}

QString applicationTitle() { return QCoreApplication::applicationName(); }

// A part of the main window, found by its object name.
template <class Part>
Part *part(MainWindow &window, const char *name)
{
    return window.findChild<Part *>(QLatin1String(name));
}

} // namespace

TEST(MainWindow, HasItsCaptionToolbarAndTabs)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Welcome To Zentravo  The Easy Way To Make Money Online Now!!!"));
    // The toolbar's layout places the buttons once the window is shown.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct {
        const char *name;
        QRect bounds;
        const char *caption, *hint;
    } buttons[] = {
        {"howToButton", {0, 2, 153, 39}, "How To Make Money", "How To Make Money "},
        {"signUpButton", {153, 2, 163, 39}, "Free! Paypal Sign Up", "Paypal Sign Up"},
        {"distributorButton", {316, 2, 89, 39}, "Distributor", "About Your Upline"},
        {"aboutButton", {405, 2, 88, 39}, "About", "About "},
        {"exitButton", {493, 2, 81, 39}, "Exit", "Exit"},
    };
    for (const auto &b : buttons) {
        auto *button = part<PictureButton>(window, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->geometry(), b.bounds) << b.caption;
        EXPECT_EQ(button->text(), QLatin1String(b.caption));
        EXPECT_EQ(button->toolTip(), QLatin1String(b.hint));
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        // The caption fits beside its picture.
        EXPECT_LE(button->iconSize().width() + 4 + button->fontMetrics().horizontalAdvance(button->text()),
                  b.bounds.width() - 4)
            << b.caption;
    }
    const QStringList tabs = {QStringLiteral("HOME"), QStringLiteral("JOIN"), QStringLiteral("MEMBER LOGIN"),
                              QStringLiteral("CONTACT US")};
    auto *siteTabs = part<SiteTabs>(window, "siteTabs");
    auto *toolBar = part<QFrame>(window, "toolBar");
    ASSERT_TRUE(siteTabs && toolBar);
    ASSERT_EQ(siteTabs->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(siteTabs->tabText(i), tabs[i]);
    EXPECT_EQ(siteTabs->currentIndex(), 0);
    EXPECT_EQ(siteTabs->toolTip(), QStringLiteral("Home"));
    // Nothing but the toolbar and the tabs: no hidden widgets hold content.
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(child == static_cast<QWidget *>(toolBar) || child == static_cast<QWidget *>(siteTabs) ||
                    child->isWindow())
            << child->metaObject()->className();
    EXPECT_EQ(window.font().pixelSize(), 11);

    // A line in the palette's dark colour along the toolbar's top edge, and
    // only there.
    const QImage bar = toolBar->grab().toImage();
    const QColor dark = toolBar->palette().color(QPalette::Dark);
    EXPECT_EQ(bar.pixel(600, 0), dark.rgb());
    EXPECT_NE(bar.pixel(600, 1), dark.rgb());
}

TEST(MainWindow, EveryViewOfTheWindowAndTheHowToDialogSharesTheOneKeptProfile)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    QList<SiteView *> views;
    for (const char *name : {"homeView", "joinView", "loginView", "contactView"})
        views << part<SiteView>(window, name);
    views << window.howToDialog()->findChild<SiteView *>(QStringLiteral("howToView"));
    ASSERT_FALSE(views.contains(nullptr));
    QWebEngineProfile *profile = views.first()->page()->profile();
    for (SiteView *view : views)
        EXPECT_EQ(view->page()->profile(), profile) << view->objectName().toStdString();
    // A member's login lasts from run to run.
    EXPECT_FALSE(profile->isOffTheRecord());
}

TEST(MainWindow, StartsUpWithTheDistributorsContentAndTheSitePages)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join(QLatin1Char('|')).toStdString();
    const core::DistributorContent &content = window.content();
    EXPECT_EQ(content.startDirectory, program.startDirectory());
    EXPECT_EQ(content.photograph.width(), 118);
    EXPECT_EQ(content.letter.toLatin1(), testsupport::readFile(testsupport::distributorFile("letter.txt")));
    EXPECT_EQ(content.emailText, QStringLiteral("anna.sample@zentravo.test\r\n"));
    EXPECT_EQ(testsupport::readFile(program.soundFile()), *Content::sample().recording);
    EXPECT_EQ(program.navigated, expectedPages(QStringLiteral("anna.sample@zentravo.test")));
    EXPECT_EQ(beepCount(), 0);
    // The content is read once; the executable is not kept mapped for it.
    EXPECT_FALSE(testsupport::readFile(QStringLiteral("/proc/self/maps")).contains(program.executable().toUtf8()));
}

TEST(MainWindow, WithoutAConnectionBeepsWarnsAndStartsAllTheSame)
{
    const int beeps = beepCount();
    ProgramFixture program(Content::sample(), /*connected=*/false);
    EXPECT_EQ(beepCount(), beeps + 1);
    ASSERT_FALSE(MessageBox::shown().empty());
    const auto &first = MessageBox::shown().front();
    EXPECT_EQ(first.kind, MessageBox::Kind::Information);
    EXPECT_EQ(first.title, applicationTitle());
    EXPECT_EQ(first.text, QStringLiteral("You must connect to the internet before your proceed !"));
    EXPECT_EQ(program.navigated.size(), 5);
    EXPECT_TRUE(QFile::exists(program.soundFile()));
}

TEST(MainWindow, TheTabsHintNamesThePageSelectedWhenClickedOrMovedByArrows)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    auto *siteTabs = part<SiteTabs>(window, "siteTabs");
    auto *tabs = siteTabs->tabBar();
    const auto clickTab = [&](int index) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    };
    clickTab(1);
    EXPECT_EQ(siteTabs->currentIndex(), 1);
    EXPECT_EQ(siteTabs->toolTip(), QStringLiteral("Join"));
    clickTab(1);  // the page already shown: the handler runs again
    EXPECT_EQ(siteTabs->toolTip(), QStringLiteral("Join"));
    clickTab(3);
    EXPECT_EQ(siteTabs->toolTip(), QStringLiteral("Contact Us"));

    tabs->setFocus();
    const struct {
        Qt::Key key;
        int page;
        const char *hint;
    } keys[] = {{Qt::Key_Right, 0, "Home"}, {Qt::Key_Left, 3, "Contact Us"}, {Qt::Key_Up, 2, "Member Login"},
                {Qt::Key_Down, 3, "Contact Us"}};
    for (const auto &k : keys) {
        QTest::keyClick(tabs, k.key);
        EXPECT_EQ(siteTabs->currentIndex(), k.page);
        EXPECT_EQ(siteTabs->toolTip(), QLatin1String(k.hint));
    }

    // Changing the page by other means leaves the hint as it was.
    siteTabs->setCurrentIndex(2);
    EXPECT_EQ(siteTabs->toolTip(), QStringLiteral("Contact Us"));
}

namespace {
// Counts the hint requests that reach a widget.
class HintRequests : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::ToolTip;
        return false;
    }
};
} // namespace

TEST(MainWindow, TheTabsHintShowsOverTheTabRowButNotOverAPage)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    auto *siteTabs = part<SiteTabs>(window, "siteTabs");
    auto *tabs = siteTabs->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    HintRequests reached;
    siteTabs->installEventFilter(&reached);

    // A hint request goes up from the control under the pointer until one
    // answers it: from the tab row it reaches the siteTabs, from anything
    // inside a page it stops at the page's web view.
    const auto askForHint = [](QWidget *over) {
        const QPoint here(5, 5);
        QHelpEvent event(QEvent::ToolTip, here, over->mapToGlobal(here));
        QApplication::sendEvent(over, &event);
    };
    askForHint(tabs);
    EXPECT_EQ(reached.count, 1);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Join"));

    QWidget insideThePage(part<SiteView>(window, "joinView"));
    askForHint(&insideThePage);
    EXPECT_EQ(reached.count, 1);
    QToolTip::hideText();
}

TEST(MainWindow, SignUpHandsTheAddressOverOncePerClick)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    auto *signUpButton = part<PictureButton>(window, "signUpButton");
    signUpButton->click();
    signUpButton->click();
    const QString signUp = QStringLiteral("https://www.paypal.example/row/mrb/pal=ZT7Q2M4K9XW3B");
    EXPECT_EQ(program.shellOpened, (QStringList{signUp, signUp}));
}

TEST(MainWindow, ExitAsksAndOnlyYesEndsTheProgramAndDeletesTheSoundFile)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    auto *exitButton = part<PictureButton>(window, "exitButton");
    MessageBox::setNextAnswer(QMessageBox::No);
    exitButton->click();
    ASSERT_FALSE(MessageBox::shown().empty());
    EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Kind::Confirmation);
    EXPECT_EQ(MessageBox::shown().back().title, QStringLiteral("Confirm"));
    EXPECT_EQ(MessageBox::shown().back().text, QStringLiteral("Are You Sure to Exit?"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QFile::exists(program.soundFile()));

    // The close path uses the start directory captured at start, whatever
    // the current directory is by now.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    MessageBox::setNextAnswer(QMessageBox::Yes);
    exitButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFile::exists(program.soundFile()));
}

TEST(MainWindow, ClosingTheWindowDeletesTheSoundFileWithoutAQuestion)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    const auto before = MessageBox::shown().size();
    window.close();
    EXPECT_EQ(MessageBox::shown().size(), before);
    EXPECT_FALSE(QFile::exists(program.soundFile()));
}

namespace {
class BrokenWindow : public QWidget {
    Q_OBJECT
public:
    BrokenWindow() { throw core::Error(QStringLiteral("layout cannot be read")); }
};
} // namespace

TEST(Program, AWindowThatCannotBeConstructedStopsTheStartNamingItsClass)
{
    ProgramFixture program;
    try {
        app::Program::createWindow<BrokenWindow>();
        ADD_FAILURE() << "no failure";
    } catch (const app::StartupFailure &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("BrokenWindow"))) << e.what();
        EXPECT_TRUE(e.message().endsWith(QLatin1String(": layout cannot be read"))) << e.what();
    }
}

TEST(Program, DestroysTheDialogsNewestFirstThenTheMainWindow)
{
    std::vector<QString> order;
    {
        ProgramFixture program;
        MainWindow &window = program.mainWindow();
        for (QWidget *w : std::initializer_list<QWidget *>{&window, window.distributorDialog(), window.aboutDialog(),
                                                           window.howToDialog()})
            QObject::connect(w, &QObject::destroyed, [&order, name = w->windowTitle()] { order.push_back(name); });
    }
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("How To Make Money?"), QStringLiteral("About"),
                                           QStringLiteral("About Distributor/Upline"),
                                           QStringLiteral("Welcome To Zentravo  The Easy Way To Make Money Online Now!!!")}));
}

#include "main_window_test.moc"

// Ctrl+PageDown, Ctrl+PageUp, Ctrl+Tab and Ctrl+Shift+Tab switch tabs from
// anywhere in the window, the page's view included, wrapping around, and
// the hint follows as it does the arrows.
TEST(MainWindow, CtrlPageAndCtrlTabKeysSwitchTabs)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *siteTabs = part<SiteTabs>(window, "siteTabs");
    auto *home = part<SiteView>(window, "homeView");
    home->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        const char *hint;
    } keys[] = {{Qt::Key_PageDown, Qt::ControlModifier, 1, "Join"},
                {Qt::Key_Tab, Qt::ControlModifier, 2, "Member Login"},
                {Qt::Key_PageUp, Qt::ControlModifier, 1, "Join"},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0, "Home"},
                {Qt::Key_PageUp, Qt::ControlModifier, 3, "Contact Us"},
                {Qt::Key_PageDown, Qt::ControlModifier, 0, "Home"}};
    for (const auto &k : keys) {
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focused, k.key, k.modifiers);
        EXPECT_EQ(siteTabs->currentIndex(), k.page) << k.hint;
        EXPECT_EQ(siteTabs->toolTip(), QLatin1String(k.hint));
    }
}

// Escape closes each dialog, as the desktop's other dialogs do, from the
// control that has the keyboard; the distributor dialog closes as its
// Close does.
TEST(MainWindow, EscapeClosesTheDialogs)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    for (QWidget *dialog : std::initializer_list<QWidget *>{window.distributorDialog(), window.howToDialog(),
                                                          window.aboutDialog()}) {
        QMetaObject::invokeMethod(dialog, "showOverMainWindow");
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << dialog->metaObject()->className();
        QWidget *focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << dialog->metaObject()->className();
    }
}

// The find bar takes its room beneath the page: the page keeps its place
// in the window, and what lies under the pointer stays there.
TEST(MainWindow, TheFindBarDoesNotMoveThePage)
{
    ProgramFixture program;
    MainWindow &window = program.mainWindow();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *home = part<SiteView>(window, "homeView");
    auto *findBar = window.findChild<web::FindBar *>();
    ASSERT_NE(findBar, nullptr);
    const QPoint top = home->mapTo(&window, QPoint(0, 0));
    const int height = home->height();
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return findBar->isVisible() && home->height() < height; }));
    EXPECT_EQ(home->mapTo(&window, QPoint(0, 0)), top);
    EXPECT_GE(findBar->mapTo(&window, QPoint(0, 0)).y(), top.y() + home->height());
}
