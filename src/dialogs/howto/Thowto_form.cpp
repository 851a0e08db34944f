#include "Thowto_form.h"

#include "app/SharedTexts.h"
#include "platform/EventHandler.h"
#include "platform/Fonts.h"
#include "web/SiteView.h"

#include <QWebEngineView>

using namespace platform;
using namespace web;

Thowto_form::Thowto_form()
{
    setWindowTitle(QStringLiteral("How To Make Money?"));
    setDialogFrame({749, 490});
    // Designed place; the first showing centres the dialog over the main window.
    move(48, -4);
    setFont(designFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // The panel along the bottom edge: a lowered inner bevel, no caption.
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 448, 749, 42);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);

    Button1 = new QPushButton(QStringLiteral("Close"), Panel1);
    Button1->setGeometry(336, 8, 65, 33);
    Button1->setAutoDefault(false);
    Button1->setDefault(false);

    WebBrowser1 = new web::SiteView(this, {0, 0, 749, 448}, siteOrigins());

    // The panel's button first, then the web view.
    QWidget *browserFocus = WebBrowser1->view() ? static_cast<QWidget *>(WebBrowser1->view()) : WebBrowser1;
    setTabOrder(Button1, browserFocus);

    onEvent(Button1, &QPushButton::clicked, this, &Thowto_form::Button1Click);
}

void Thowto_form::FormCreate(QObject *)
{
    const QString address = SiteBaseAddress + QStringLiteral("/howto/howto.php");
    WebBrowser1->navigate(address.toStdU16String());
}

void Thowto_form::Button1Click(QObject *) { close(); }
