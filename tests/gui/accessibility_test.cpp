#include "widgets/JpegPicture.h"
#include "widgets/LetterView.h"
#include "widgets/MailLink.h"
#include "desktop/MessageBox.h"
#include "widgets/PictureButton.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DistributorDialog.h"
#include "windows/HowToDialog.h"
#include "windows/MainWindow.h"
#include "windows/SiteTabs.h"

#include "FakeAudioSink.h"
#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using testsupport::part;
using testsupport::ProgramFixture;
using desktop::MessageBox;
using windows::MainWindow;

namespace {

// These roles count even when the widget refuses keyboard focus, so a button for the mouse alone
// still needs a name. Other roles count only if they can take the focus.
bool isPressableOrFocusable(QAccessibleInterface *control)
{
    const QAccessible::State state = control->state();
    if (state.invisible)
        return false;
    switch (control->role()) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
        return true;
    default:
        return state.focusable;
    }
}

// Every control under WINDOW that the keyboard or the pointer can act on
// and that has no name a person could use: none, or the internal object
// name. The web content inside a view is the page's own.
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    // A std::function and not auto, because the lambda calls itself by name.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *control) {
        // Null for parts that are not widgets of their own, such as the single tabs of a tab bar;
        // hence the checks before each use below.
        QObject *object = control->object();
        const QString name = control->text(QAccessible::Name).trimmed();
        // With the object name "closeButton", the name "closeButton" is reported and "Close" is
        // accepted. A name of blanks was trimmed to empty and is reported too.
        if (isPressableOrFocusable(control) &&
            (name.isEmpty() || (object && !object->objectName().isEmpty() && name == object->objectName())))
            unnamed << QStringLiteral("%1 (%2, role %3)")
                           .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
                                object ? object->objectName() : QString())
                           .arg(int(control->role()));
        // Comes after the check above, so the view itself must have a name although its content is
        // not walked.
        if (qobject_cast<QWebEngineView *>(object))
            return;
        for (int i = 0; i < control->childCount(); ++i)
            if (QAccessibleInterface *child = control->child(i))
                walk(child);
    };
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    // ASSERT_NE returns no value and cannot stand in a function that returns a list. A missing
    // root fails the test here, and the empty list returned then proves nothing.
    EXPECT_NE(root, nullptr);
    if (root)
        walk(root);
    return unnamed;
}

QString accessibleName(QWidget *control)
{
    // Without an interface the result is empty, which fails a comparison with an expected name
    // instead of crashing.
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(control);
    return i ? i->text(QAccessible::Name) : QString();
}

// The widgets Tab reaches from the one that has the focus, in order, until
// it comes back.
// In a web view, Tab goes through the page's own links until the page hands
// the focus on; the walk leaves the view as the page would after its last
// link (the pages of these tests are never loaded).
QList<QWidget *> tabWalk(QWidget *window, int limit = 40)
{
    // The focus may sit on a widget inside the view, so the parents are searched as well.
    const auto webViewOf = [](QWidget *w) -> QWebEngineView * {
        for (; w; w = w->parentWidget())
            if (auto *view = qobject_cast<QWebEngineView *>(w))
                return view;
        return nullptr;
    };
    QList<QWidget *> reached;
    // The walk ends when the focus is back here. The starting widget is therefore not in the
    // result.
    QWidget *start = window->focusWidget();
    // The limit ends a walk whose focus circles among other widgets without coming back to the
    // start.
    for (int i = 0; i < limit; ++i) {
        QWidget *focused = window->focusWidget();
        if (QWebEngineView *view = webViewOf(focused)) {
            QWidget *next = focused->nextInFocusChain();
            // The focus chain is a ring. Widgets of the same view, and those that Tab would skip,
            // are stepped over; coming round to the focused widget ends the search when nothing
            // else qualifies.
            while (next != focused && (webViewOf(next) == view || !(next->focusPolicy() & Qt::TabFocus) ||
                                       !next->isVisible() || !next->isEnabled()))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
        }
        QWidget *now = window->focusWidget();
        if (!now || now == start)
            break;
        reached << now;
    }
    return reached;
}

class AccessibilityTest : public ::testing::Test {
protected:
    AccessibilityTest()
    {
        // Must come before the program is built, so that no part of it can reach for sound before
        // the fake is in place.
        testsupport::FakeAudioSink::install();
        program.emplace();
        window = &program->mainWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ~AccessibilityTest() override { program.reset(); }

    void showDialog(dialogs::Dialog *dialog)
    {
        dialog->showOverMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::processEvents();
    }

    // Optional so that it can be built in the constructor's body, after the fake sink; a plain
    // member would be built before the body runs.
    std::optional<ProgramFixture> program;
    // Borrowed from the program and not to be used once that is reset.
    MainWindow *window = nullptr;
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasAHumanName)
{
    dialogs::DistributorDialog *distributor = window->distributorDialog();
    dialogs::AboutDialog *about = window->aboutDialog();
    windows::HowToDialog *howTo = window->howToDialog();
    for (dialogs::Dialog *dialog : std::initializer_list<dialogs::Dialog *>{distributor, about, howTo})
        showDialog(dialog);

    for (QWidget *w : std::initializer_list<QWidget *>{window, distributor, about, howTo})
        EXPECT_EQ(unnamedControls(w), QStringList()) << w->windowTitle().toStdString();

    // The names chosen, including those of pictures that tell something.
    const struct {
        QWidget *control;
        const char *name;
    } names[] = {
        {part<QWidget>(window, "toolBar"), "Commands"},
        {part<QWidget>(window, "howToButton"), "How To Make Money"},
        {part<QWidget>(window, "signUpButton"), "Free! Paypal Sign Up"},
        {part<QWidget>(window, "distributorButton"), "Distributor"},
        {part<QWidget>(window, "aboutButton"), "About"},
        {part<QWidget>(window, "exitButton"), "Exit"},
        {part<QWidget>(window, "siteTabs"), "Site pages"},
        {part<QWidget>(window, "homeView"), "Home page"},
        {part<QWidget>(window, "joinView"), "Join page"},
        {part<QWidget>(window, "loginView"), "Member login page"},
        {part<QWidget>(window, "contactView"), "Contact us page"},
        {part<widgets::PictureButton>(distributor, "playButton"), "Play recording"},
        {part<widgets::PictureButton>(distributor, "pauseButton"), "Pause recording"},
        {part<widgets::PictureButton>(distributor, "stopButton"), "Stop recording"},
        {part<QLabel>(distributor, "speakerPicture"), "Distributor's recording"},
        {part<widgets::JpegPicture>(distributor, "photoView"), "Distributor's photograph"},
        {part<widgets::LetterView>(distributor, "letterView"), "Distributor's letter"},
        {part<widgets::MailLink>(distributor, "emailLink"), "E-mail the distributor at anna.sample@zentravo.test"},
        {part<QPushButton>(distributor, "closeButton"), "Close"},
        {part<widgets::LinkLabel>(about, "envelopeLink"), "E-mail the author"},
        {part<widgets::MailLink>(about, "emailLink"), "E-mail the author at author@zentravo.example"},
        {part<widgets::JpegPicture>(about, "portraitView"), "The author's portrait"},
        {part<widgets::LetterView>(about, "letterView"), "About this program"},
        {part<QLabel>(about, "sealPicture"), "Seal"},
        {part<QWidget>(howTo, "howToView"), "How-to page"},
        {part<QWidget>(howTo, "closeButton"), "Close"},
    };
    for (const auto &n : names)
        EXPECT_EQ(accessibleName(n.control), QString::fromUtf8(n.name)) << n.name;

    // The tabs are named by their captions; the views inside carry their page's name.
    QAccessibleInterface *tabRow = QAccessible::queryAccessibleInterface(
        window->findChild<windows::SiteTabs *>(QStringLiteral("siteTabs"))->tabBar());
    ASSERT_NE(tabRow, nullptr);
    QStringList tabNames;
    for (int i = 0; i < tabRow->childCount(); ++i)
        if (tabRow->child(i)->role() == QAccessible::PageTab)
            tabNames << tabRow->child(i)->text(QAccessible::Name);
    EXPECT_EQ(tabNames, (QStringList{QStringLiteral("HOME"), QStringLiteral("JOIN"), QStringLiteral("MEMBER LOGIN"),
                                     QStringLiteral("CONTACT US")}));

    // No caption or hint changed.
    EXPECT_EQ(part<widgets::PictureButton>(distributor, "playButton")->text(), QString());
    EXPECT_EQ(part<widgets::PictureButton>(distributor, "playButton")->toolTip(), QStringLiteral("Play Sound From Upline"));
    EXPECT_EQ(part<widgets::PictureButton>(distributor, "pauseButton")->toolTip(), QStringLiteral("Pause"));
    EXPECT_EQ(part<widgets::PictureButton>(distributor, "stopButton")->toolTip(), QStringLiteral("Stop"));
}

TEST_F(AccessibilityTest, TabReachesTheRecordingButtonsAndSpaceOrEnterPressesThem)
{
    dialogs::DistributorDialog *dialog = window->distributorDialog();
    showDialog(dialog);
    part<widgets::LetterView>(dialog, "letterView")->setFocus();
    ASSERT_EQ(dialog->focusWidget(), part<widgets::LetterView>(dialog, "letterView"));

    // The letter and Close keep their places at the front.
    EXPECT_EQ(tabWalk(dialog), (QList<QWidget *>{part<QPushButton>(dialog, "closeButton"), part<widgets::PictureButton>(dialog, "playButton"), part<widgets::PictureButton>(dialog, "pauseButton"),
                                                 part<widgets::PictureButton>(dialog, "stopButton"), part<widgets::MailLink>(dialog, "emailLink")}));

    for (auto *button : {part<widgets::PictureButton>(dialog, "playButton"), part<widgets::PictureButton>(dialog, "pauseButton"), part<widgets::PictureButton>(dialog, "stopButton")}) {
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(pressed.count(), 2) << accessibleName(button).toStdString();
    }

    // The mail link is pressed from the keyboard as by a click.
    QSignalSpy mailed(part<widgets::MailLink>(dialog, "emailLink"), &widgets::LinkLabel::clicked);
    QTest::keyClick(part<widgets::MailLink>(dialog, "emailLink"), Qt::Key_Space);
    EXPECT_EQ(mailed.count(), 1);
    EXPECT_EQ(program->shellOpened.size(), 1);
}

TEST_F(AccessibilityTest, TheMainWindowStartsOnTheTabRowAndTabReachesEveryCommand)
{
    // Qt settles a window's first focus when the window becomes active; asked earlier, it might
    // have none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->focusWidget(), window->findChild<windows::SiteTabs *>(QStringLiteral("siteTabs"))->tabBar());

    const QList<QWidget *> reached = tabWalk(window);
    // Membership alone is checked, so the order may change. A command more than 40 steps away
    // would count as not reached.
    for (const char *name : {"howToButton", "signUpButton", "distributorButton", "aboutButton", "exitButton"}) {
        QWidget *command = part<QWidget>(window, name);
        EXPECT_TRUE(command && reached.contains(command)) << name;
    }

    // Enter on Exit asks, as a click does; No keeps the program.
    QWidget *exitButton = part<QWidget>(window, "exitButton");
    exitButton->setFocus();
    // The record of boxes is shared by the whole process and may hold earlier ones, so the test
    // compares growth: 3 before must become 4.
    const size_t before = MessageBox::shown().size();
    // Set ahead of the key press, because the question is asked and answered before keyClick
    // returns.
    MessageBox::setNextAnswer(QMessageBox::No);
    QTest::keyClick(exitButton, Qt::Key_Return);
    // Keeps an answer that was not used from reaching a later question.
    MessageBox::clearNextAnswer();
    // An ASSERT, because back() below needs a box in the record.
    ASSERT_EQ(MessageBox::shown().size(), before + 1);
    EXPECT_EQ(MessageBox::shown().back().text, QStringLiteral("Are You Sure to Exit?"));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
