#include "app/SharedTexts.h"
#include "dialogs/about/Tabout_form.h"
#include "dialogs/db/Tdistributor_form.h"
#include "dialogs/howto/Thowto_form.h"
#include "main_window/PageAddresses.h"
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "desktop/Beep.h"
#include "platform/Memo.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "platform/SpeedButton.h"
#include "platform/TabbedNotebook.h"
#include "web/SiteView.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QHelpEvent>
#include <QTabBar>
#include <QToolTip>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using namespace desktop;
using namespace web;
using testsupport::Content;
using testsupport::ProgramFixture;

namespace {

const QString kBase = QStringLiteral("https://members.test.example");

QStringList expectedPages(const QString &referral)
{
    return {kBase, kBase + QStringLiteral("/member/member.php?ref=") + referral, kBase + QStringLiteral("/login/login.php"),
            kBase + QStringLiteral("/contactus/contactus.php"), kBase + QStringLiteral("/howto/howto.php")};
}

QStringList errorTexts()
{
    QStringList texts;
    for (const auto &shown : MessageBox::shown())
        if (shown.kind == MessageBox::Kind::Error)
            texts << shown.text;
    return texts;
}

} // namespace

TEST(MainWindow, HasItsCaptionToolbarAndTabs)
{
    ProgramFixture program;
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Welcome To Zentravo  The Easy Way To Make Money Online Now!!!"));
    const struct {
        SpeedButton *button;
        QRect bounds;
        const char *caption, *hint;
    } buttons[] = {
        {Form1->SpeedButton4, {0, 2, 153, 39}, "How To Make Money", "How To Make Money "},
        {Form1->SpeedButton5, {153, 2, 163, 39}, "Free! Paypal Sign Up", "Paypal Sign Up"},
        {Form1->SpeedButton2, {316, 2, 89, 39}, "Distributor", "About Your Upline"},
        {Form1->SpeedButton3, {405, 2, 88, 39}, "About", "About "},
        {Form1->SpeedButton1, {493, 2, 81, 39}, "Exit", "Exit"},
    };
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->geometry(), b.bounds) << b.caption;
        EXPECT_EQ(b.button->text(), QLatin1String(b.caption));
        EXPECT_EQ(b.button->toolTip(), QLatin1String(b.hint));
        EXPECT_EQ(b.button->cursor().shape(), Qt::PointingHandCursor);
        // The caption fits beside its picture.
        EXPECT_LE(b.button->iconSize().width() + 4 + b.button->fontMetrics().horizontalAdvance(b.button->text()),
                  b.bounds.width() - 4)
            << b.caption;
    }
    const QStringList tabs = {QStringLiteral("HOME"), QStringLiteral("JOIN"), QStringLiteral("MEMBER LOGIN"),
                              QStringLiteral("CONTACT US")};
    ASSERT_EQ(Form1->TabbedNotebook1->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Form1->TabbedNotebook1->tabText(i), tabs[i]);
    EXPECT_EQ(Form1->TabbedNotebook1->currentIndex(), 0);
    EXPECT_EQ(Form1->TabbedNotebook1->toolTip(), QStringLiteral("Home"));
    EXPECT_FALSE(Form1->Panel1->isVisible());
    EXPECT_EQ(Form1->font().pixelSize(), 11);
}

TEST(MainWindow, StartsUpWithTheDistributorsContentAndTheSitePages)
{
    ProgramFixture program;
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StartDirectory, program.startDirectory());
    EXPECT_EQ(Form1->Image1->jpeg().width(), 118);
    EXPECT_EQ(Form1->Memo1->text().toLatin1(), testsupport::readFile(testsupport::distributorFile("letter.txt")));
    EXPECT_EQ(Form1->Memo2->text(), QStringLiteral("anna.sample@zentravo.test\r\n"));
    EXPECT_EQ(testsupport::readFile(program.soundFile()), *Content::sample().recording);
    EXPECT_EQ(program.navigated, expectedPages(QStringLiteral("anna.sample@zentravo.test")));
    EXPECT_EQ(beepCount(), 0);
}

TEST(MainWindow, TheReferralCannotChangeOrBreakTheJoinAddress)
{
    const struct {
        QByteArray stored;
        const char *referral;
    } cases[] = {
        {"anna@x.test\r\n", "anna@x.test"},
        {"  a+b@x.test \n", "a%2Bb@x.test"},
        {"a&admin=1#frag@x.test", "a%26admin%3D1%23frag@x.test"},
        {"two words@x.test", "two%20words@x.test"},
        {"line1\r\nline2", "line1%0D%0Aline2"},
        {"", ""},
    };
    for (const auto &c : cases) {
        Content content = Content::sample();
        content.email = c.stored;
        ProgramFixture program(content);
        ASSERT_GE(program.navigated.size(), 2);
        EXPECT_EQ(program.navigated[1], kBase + QStringLiteral("/member/member.php?ref=") + QLatin1String(c.referral))
            << c.stored.constData();
    }
}

TEST(MainWindow, AFailingContentStepCostsOnlyItsOwnContent)
{
    Content content = Content::sample();
    content.photo = QByteArray("not a picture at all");
    content.letter.reset();
    ProgramFixture program(content);

    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("JPEG error #53."), QStringLiteral("Resource MYTEXT not found.")}));
    for (const auto &shown : MessageBox::shown())
        EXPECT_EQ(shown.title, Application::title());
    EXPECT_EQ(Form1->Memo1->text(), QString());  // the design's empty line
    EXPECT_EQ(Form1->Memo2->text(), QStringLiteral("anna.sample@zentravo.test\r\n"));
    EXPECT_EQ(testsupport::readFile(program.soundFile()), *Content::sample().recording);
    EXPECT_EQ(program.navigated, expectedPages(QStringLiteral("anna.sample@zentravo.test")));
    EXPECT_NE(distributor_form, nullptr);
}

TEST(MainWindow, AnUnwritableSoundFileStillLoadsTheSitePages)
{
    // A folder named like the sound file makes the create fail, for root too.
    ProgramFixture program(Content::sample(), true, true,
                           [](const QString &dir) { QDir(dir).mkdir(QStringLiteral("mp3temp.mp3")); });
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_EQ(errorTexts()[0],
              QStringLiteral("Cannot create file \"%1/mp3temp.mp3\". Is a directory.").arg(program.startDirectory()));
    EXPECT_EQ(program.navigated.size(), 5);
    EXPECT_EQ(Form1->Memo2->text(), QStringLiteral("anna.sample@zentravo.test\r\n"));
}

TEST(MainWindow, WithoutAConnectionBeepsWarnsAndStartsAllTheSame)
{
    const int beeps = beepCount();
    ProgramFixture program(Content::sample(), /*connected=*/false);
    EXPECT_EQ(beepCount(), beeps + 1);
    ASSERT_FALSE(MessageBox::shown().empty());
    const auto &first = MessageBox::shown().front();
    EXPECT_EQ(first.kind, MessageBox::Kind::Information);
    EXPECT_EQ(first.title, Application::title());
    EXPECT_EQ(first.text, QStringLiteral("You must connect to the internet before your proceed !"));
    EXPECT_EQ(program.navigated.size(), 5);
    EXPECT_TRUE(QFile::exists(program.soundFile()));
}

TEST(MainWindow, TheNotebookHintNamesThePageSelectedWhenClickedOrMovedByArrows)
{
    ProgramFixture program;
    Form1->show();
    auto *notebook = Form1->TabbedNotebook1;
    auto *tabs = notebook->tabBar();
    const auto clickTab = [&](int index) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    };
    clickTab(1);
    EXPECT_EQ(notebook->currentIndex(), 1);
    EXPECT_EQ(notebook->toolTip(), QStringLiteral("Join"));
    clickTab(1);  // the page already shown: the handler runs again
    EXPECT_EQ(notebook->toolTip(), QStringLiteral("Join"));
    clickTab(3);
    EXPECT_EQ(notebook->toolTip(), QStringLiteral("Contact Us"));

    tabs->setFocus();
    const struct {
        Qt::Key key;
        int page;
        const char *hint;
    } keys[] = {{Qt::Key_Right, 0, "Home"}, {Qt::Key_Left, 3, "Contact Us"}, {Qt::Key_Up, 2, "Member Login"},
                {Qt::Key_Down, 3, "Contact Us"}};
    for (const auto &k : keys) {
        QTest::keyClick(tabs, k.key);
        EXPECT_EQ(notebook->currentIndex(), k.page);
        EXPECT_EQ(notebook->toolTip(), QLatin1String(k.hint));
    }

    // Changing the page by other means leaves the hint as it was.
    notebook->setCurrentIndex(2);
    EXPECT_EQ(notebook->toolTip(), QStringLiteral("Contact Us"));
    EXPECT_EQ(hintForPage(4), std::nullopt);
    EXPECT_EQ(hintForPage(-1), std::nullopt);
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

TEST(MainWindow, TheNotebookHintShowsOverTheTabRowButNotOverAPage)
{
    ProgramFixture program;
    Form1->show();
    auto *tabs = Form1->TabbedNotebook1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    HintRequests reached;
    Form1->TabbedNotebook1->installEventFilter(&reached);

    // A hint request goes up from the control under the pointer until one
    // answers it: from the tab row it reaches the notebook, from anything
    // inside a page it stops at the page's web view.
    const auto askForHint = [](QWidget *over) {
        const QPoint here(5, 5);
        QHelpEvent event(QEvent::ToolTip, here, over->mapToGlobal(here));
        QApplication::sendEvent(over, &event);
    };
    askForHint(tabs);
    EXPECT_EQ(reached.count, 1);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Join"));

    QWidget insideThePage(Form1->WebBrowser2);
    askForHint(&insideThePage);
    EXPECT_EQ(reached.count, 1);
    QToolTip::hideText();
}

TEST(MainWindow, SignUpHandsTheAddressOverOncePerClickAndOnlyFromAPictureButton)
{
    ProgramFixture program;
    Form1->SpeedButton5->click();
    Form1->SpeedButton5->click();
    const QString signUp = QStringLiteral("https://www.paypal.example/row/mrb/pal=ZT7Q2M4K9XW3B");
    EXPECT_EQ(program.shellOpened, (QStringList{signUp, signUp}));
    Form1->SpeedButton5Click(Form1->Memo1);
    EXPECT_EQ(program.shellOpened.size(), 2);
}

TEST(MainWindow, ExitAsksAndOnlyYesEndsTheProgramAndDeletesTheSoundFile)
{
    ProgramFixture program;
    Form1->show();
    MessageBox::setNextAnswer(QMessageBox::No);
    Form1->SpeedButton1->click();
    ASSERT_FALSE(MessageBox::shown().empty());
    EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Kind::Confirmation);
    EXPECT_EQ(MessageBox::shown().back().title, QStringLiteral("Confirm"));
    EXPECT_EQ(MessageBox::shown().back().text, QStringLiteral("Are You Sure to Exit?"));
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(QFile::exists(program.soundFile()));

    // The close path uses the start directory captured at start, whatever
    // the current directory is by now.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    MessageBox::setNextAnswer(QMessageBox::Yes);
    Form1->SpeedButton1->click();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(QFile::exists(program.soundFile()));
}

TEST(MainWindow, ClosingTheWindowDeletesTheSoundFileWithoutAQuestion)
{
    ProgramFixture program;
    Form1->show();
    const auto before = MessageBox::shown().size();
    Form1->close();
    EXPECT_EQ(MessageBox::shown().size(), before);
    EXPECT_FALSE(QFile::exists(program.soundFile()));
}

namespace {
class BrokenWindow : public platform::Form {
public:
    BrokenWindow() { throw core::Error(QStringLiteral("layout cannot be read")); }
};
BrokenWindow *brokenWindow = reinterpret_cast<BrokenWindow *>(1);
} // namespace

TEST(Application, AWindowThatCannotBeConstructedStopsStartUpAndHasNoName)
{
    ProgramFixture program(Content::sample(), true, /*createDialogs=*/false);
    EXPECT_THROW(program.application().createForm(brokenWindow), StartupFailure);
    EXPECT_EQ(brokenWindow, nullptr);
}

TEST(Application, DestroysTheWindowsNewestFirstAndClearsTheirNames)
{
    std::vector<QString> order;
    {
        ProgramFixture program;
        for (QWidget *w : std::initializer_list<QWidget *>{Form1, distributor_form, about_form, howto_form})
            QObject::connect(w, &QObject::destroyed, [&order, name = w->windowTitle()] { order.push_back(name); });
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), QStringLiteral("How To Make Money?"));
    EXPECT_EQ(order.back(), QStringLiteral("Welcome To Zentravo  The Easy Way To Make Money Online Now!!!"));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(howto_form, nullptr);
}
