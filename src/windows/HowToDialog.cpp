#include "HowToDialog.h"

#include "PageAddresses.h"
#include "ProgramSettings.h"
#include "web/SiteView.h"
#include "widgets/ErrorBox.h"

#include <QFrame>
#include <QPushButton>
#include <QWebEngineView>

namespace windows {

HowToDialog::HowToDialog(QWidget *mainWindow, const ProgramSettings &settings)
    : Dialog(mainWindow, QStringLiteral("How To Make Money?"), {749, 490})
{
    // Designed place; the first showing centres the dialog over the main window.
    move(48, -4);

    // The panel along the bottom edge: a lowered inner bevel, no caption.
    buttonPanel = new QFrame(this);
    buttonPanel->setGeometry(0, 448, 749, 42);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    buttonPanel->setLineWidth(1);

    closeButton = new QPushButton(QStringLiteral("Close"), buttonPanel);
    closeButton->setGeometry(336, 8, 65, 33);
    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);

    howToView = new web::SiteView(this, {0, 0, 749, 448}, settings.siteOrigins);

    // The panel's button first, then the web view.
    QWidget *viewFocus = howToView->view() ? static_cast<QWidget *>(howToView->view()) : howToView;
    setTabOrder(closeButton, viewFocus);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    const QString address = howToPageAddress(settings.siteBaseAddress);
    widgets::reportingErrors([&] { howToView->navigate(address.toStdU16String()); });
}

} // namespace windows
