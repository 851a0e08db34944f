#include "HowToDialog.h"

#include "dialogs/PageAddresses.h"
#include "web/browsing/BrowsingControls.h"
#include "web/browsing/FindBar.h"
#include "web/downloads/DownloadBar.h"
#include "web/page/SiteView.h"
#include "widgets/ErrorBox.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>
#include <QUrl>

namespace windows {

HowToDialog::HowToDialog(QWidget *mainWindow, const QString &siteBaseAddress, web::SiteProfile &siteProfile)
    : dialogs::Dialog(mainWindow, QStringLiteral("How To Make Money?"), {749, 490})
{
    // Designed place; the first showing centres the dialog over the main window.
    move(48, -4);

    // The panel along the bottom edge: a lowered inner bevel, no caption.
    auto *buttonPanel = new QFrame(this);
    buttonPanel->setGeometry(0, 448, 749, 42);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    buttonPanel->setLineWidth(1);

    auto *closeButton = new QPushButton(QStringLiteral("Close"), buttonPanel);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(336, 8, 65, 33);
    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);

    // The page fills the area above the panel; the find and download bars,
    // hidden until used, take their room from its bottom, so that the page
    // does not move under the pointer.
    auto *pageArea = new QWidget(this);
    pageArea->setGeometry(0, 0, 749, 448);
    howToView_ = new web::SiteView(siteProfile, pageArea);
    howToView_->setObjectName(QStringLiteral("howToView"));
    howToView_->setAccessibleName(tr("How-to page"));
    auto *browsing = new web::BrowsingControls(this, siteProfile);
    browsing->addView(howToView_);
    auto *pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(howToView_, 1);
    pageLayout->addWidget(browsing->findBar());
    pageLayout->addWidget(browsing->downloadBar());

    // The panel's button first, then the web view.
    setTabOrder(closeButton, howToView_);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    const QUrl address(dialogs::howToPageAddress(siteBaseAddress));
    widgets::reportingErrors([&] { howToView_->navigate(address); });
}

} // namespace windows
