/*
 * Builds the main window and answers its commands. The constructor lays out a toolbar, four web
 * pages and a hidden panel; FormCreate later fills the panel's picture and memos from the
 * program's resources and sends the web views to their addresses. The e-mail text in Memo2 goes
 * into composing those addresses, so it is loaded before them. The toolbar handlers show dialogs,
 * hand an address to the desktop or close the window. FormClose passes on the sound file that
 * FormCreate wrote, so that it can be removed.
 */
#include "TForm1.h"

#include "IsInternetConnected.h"
#include "PageAddresses.h"
#include "app/SharedTexts.h"
#include "content/ContentSteps.h"
#include "core/SoundFile.h"
#include "dialogs/about/Tabout_form.h"
#include "dialogs/db/Tdistributor_form.h"
#include "dialogs/howto/Thowto_form.h"
#include "platform/Application.h"
#include "platform/Artwork.h"
#include "desktop/Beep.h"
#include "platform/EventHandler.h"
#include "core/Files.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "platform/Hint.h"
#include "core/ContentNames.h"
#include "core/JpegImage.h"
#include "platform/Memo.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "core/Resources.h"
#include "desktop/DesktopHandOff.h"
#include "platform/SpeedButton.h"
#include "platform/TabbedNotebook.h"
#include "web/SiteView.h"

#include <QFile>
#include <QTabBar>
#include <QVBoxLayout>

using namespace platform;
using namespace core;
using namespace desktop;
using namespace web;

TForm1::TForm1()
{
    setWindowTitle(QStringLiteral("Welcome To Zentravo  The Easy Way To Make Money Online Now!!!"));
    setWindowIcon(QIcon(renderArtwork(QStringLiteral("form1icon.svg"), {32, 32})));
    setFont(designFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // The builders run before the layout, which needs ToolBar1 and TabbedNotebook1 to exist. The
    // content holder stays out of the layout and keeps its own bounds.
    buildToolBar();
    buildNotebook();
    buildContentHolder();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // The stretch of 1 gives the notebook the height left over by the toolbar, which is fixed at
    // 47.
    layout->addWidget(TabbedNotebook1, 1);

    // Bounds when not maximized: the frame at -4, -4, 808 x 578 outside,
    // 800 x 544 inside.
    resize(800, 544);
    move(-4, -4);
    setTabOrder(ToolBar1, TabbedNotebook1);
}

void TForm1::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, 800, 47);
    ToolBar1->setFixedHeight(47);
    // A line along the toolbar's top edge.
    ToolBar1->setStyleSheet(QStringLiteral("#ToolBar1 { border-top: 1px solid palette(dark); }"));

    // Reads ToolBar1 when called, so the toolbar must already be created; it also becomes the
    // button's parent.
    const auto button = [this](const QRect &bounds, const QString &caption, const QString &hint,
                               const QString &artwork, QSize pictureSize) {
        auto *b = new SpeedButton(ToolBar1, bounds, caption, artwork, pictureSize);
        setHint(b, hint);
        return b;
    };
    // Each button starts where its left neighbour ends: 0 + 153 = 153, 153 + 163 = 316, 316 + 89 =
    // 405, 405 + 88 = 493. A changed width therefore moves the left edges that follow.
    SpeedButton4 = button({0, 2, 153, 39}, QStringLiteral("How To Make Money"), QStringLiteral("How To Make Money "),
                          QStringLiteral("howto.svg"), {15, 23});
    SpeedButton5 = button({153, 2, 163, 39}, QStringLiteral("Free! Paypal Sign Up"), QStringLiteral("Paypal Sign Up"),
                          QStringLiteral("signup.svg"), {45, 13});
    SpeedButton2 = button({316, 2, 89, 39}, QStringLiteral("Distributor"), QStringLiteral("About Your Upline"),
                          QStringLiteral("distributor.svg"), {20, 26});
    SpeedButton3 = button({405, 2, 88, 39}, QStringLiteral("About"), QStringLiteral("About "),
                          QStringLiteral("about.svg"), {21, 28});
    SpeedButton1 = button({493, 2, 81, 39}, QStringLiteral("Exit"), QStringLiteral("Exit"),
                          QStringLiteral("exit.svg"), {24, 20});

    onEvent(SpeedButton4, &SpeedButton::clicked, this, &TForm1::SpeedButton4Click);
    onEvent(SpeedButton5, &SpeedButton::clicked, this, &TForm1::SpeedButton5Click);
    onEvent(SpeedButton2, &SpeedButton::clicked, this, &TForm1::SpeedButton2Click);
    onEvent(SpeedButton3, &SpeedButton::clicked, this, &TForm1::SpeedButton3Click);
    onEvent(SpeedButton1, &SpeedButton::clicked, this, &TForm1::SpeedButton1Click);
}

void TForm1::buildNotebook()
{
    // Starts right under the toolbar: 47 + 497 = 544, the inner height of the window.
    TabbedNotebook1 = new TabbedNotebook(this, {0, 47, 800, 497});
    TabbedNotebook1->tabBar()->setFont(designFont(11));
    // Set here for the first page, because TabbedNotebook1Click changes the hint only after a
    // click.
    setHint(TabbedNotebook1, QStringLiteral("Home"));

    // Makes a tab whose web view fills it through a layout, and returns the view so that
    // FormCreate can navigate it later.
    const auto page = [this](const QString &caption) {
        auto *p = new QWidget(TabbedNotebook1);
        auto *browser = new web::SiteView(p, {0, 0, 792, 469}, siteOrigins());
        auto *layout = new QVBoxLayout(p);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        TabbedNotebook1->addTab(p, caption);
        return browser;
    };
    // The order of these calls fixes the page indexes, HOME 0 to CONTACT US 3, which
    // TabbedNotebook1Click passes to hintForPage. Reordering the tabs means changing the hints
    // too.
    WebBrowser1 = page(QStringLiteral("HOME"));
    WebBrowser2 = page(QStringLiteral("JOIN"));
    WebBrowser3 = page(QStringLiteral("MEMBER LOGIN"));
    WebBrowser4 = page(QStringLiteral("CONTACT US"));
    TabbedNotebook1->setCurrentIndex(0);

    onEvent(TabbedNotebook1, &TabbedNotebook::clicked, this, &TForm1::TabbedNotebook1Click);
}

void TForm1::buildContentHolder()
{
    Panel1 = new QFrame(this);
    Panel1->setGeometry(392, 72, 401, 273);
    // Disabled and hidden, the panel serves as storage: its children hold content for other code
    // to read.
    Panel1->setEnabled(false);
    Image1 = new Picture(Panel1, {16, 15, 120, 130});
    Image1->setJpeg(artworkJpeg(QStringLiteral("nophoto.jpg")));
    Memo1 = new Memo(Panel1, {152, 8, 241, 161});
    Memo2 = new Memo(Panel1, {152, 176, 241, 25});
    Panel1->hide();
}

void TForm1::FormCreate(QObject *)
{
    // A missing connection brings only a beep and a message; the content is still loaded and the
    // pages are still requested.
    if (!IsInternetConnected()) {
        desktop::beep();
        MessageBox::message(Application::title(),
                            QStringLiteral("You must connect to the internet before your proceed !"));
    }

    // Must be set before the sound file is written, since writeSoundFile receives it below.
    StartDirectory = core::currentDirectory();

    // Each step runs whatever became of the one before it: a damaged photograph
    // must not cost the letter, the address, the recording or the site pages.
    auto &resources = core::Resources::module();
    guarded([&] { content::loadJpegResource(resources, core::kPhotograph, *Image1); });
    guarded([&] { content::loadTextResource(resources, core::kLetter, *Memo1); });
    guarded([&] { content::loadTextResource(resources, core::kEmailAddress, *Memo2); });
    // The optional is filled only after writeSoundFile has returned. If that throws, soundFile_
    // stays empty and writtenSoundFile() gives null.
    guarded([&] { soundFile_.emplace(core::writeSoundFile(resources, StartDirectory)); });

    // Uses whatever text Memo2 holds by now, even if loading the e-mail address failed above.
    const PageAddresses pages = composePageAddresses(SiteBaseAddress, Memo2->text());
    WebBrowser1->navigate(pages.home.toStdU16String());
    WebBrowser2->navigate(pages.join.toStdU16String());
    WebBrowser3->navigate(pages.login.toStdU16String());
    WebBrowser4->navigate(pages.contact.toStdU16String());
}

void TForm1::TabbedNotebook1Click(QObject *)
{
    // When hintForPage has nothing for the index, the previous hint stays.
    if (const auto hint = hintForPage(TabbedNotebook1->currentIndex()))
        setHint(TabbedNotebook1, *hint);
}

void TForm1::SpeedButton1Click(QObject *)
{
    // Any answer other than Yes leaves the window open.
    if (MessageBox::confirm(QStringLiteral("Confirm"), QStringLiteral("Are You Sure to Exit?")) == QMessageBox::Yes)
        close();
}

void TForm1::SpeedButton5Click(QObject *Sender)
{
    // The cast gives null for a null sender or another kind of object, and then nothing is opened.
    if (qobject_cast<SpeedButton *>(Sender))
        desktop::handOff(QString::fromUtf8(kSignUpAddress));
}

// distributor_form starts as null, as does howto_form used below, so both dialogs must be created
// before a click can arrive here.
void TForm1::SpeedButton2Click(QObject *) { distributor_form->showModeless(); }

void TForm1::SpeedButton3Click(QObject *) { about_form->showModeless(); }

void TForm1::SpeedButton4Click(QObject *) { howto_form->showModeless(); }

void TForm1::FormClose(QObject *) { core::removeSoundFile(writtenSoundFile()); }
