#include "WebBrowser.h"

#include "SitePage.h"
#include "WebProfile.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace platform {
namespace {

WebBrowser::StandIn standIn;

} // namespace

void WebBrowser::setStandIn(StandIn s) { standIn = std::move(s); }

WebBrowser::WebBrowser(QWidget *parent, const QRect &bounds, const SiteOrigins &siteOrigins) : QWidget(parent)
{
    setGeometry(bounds);
    if (standIn)
        return;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QWebEngineView(this);
    view_->setPage(new SitePage(sharedWebProfile(siteOrigins), siteOrigins, view_));
    layout->addWidget(view_);
}

void WebBrowser::Navigate(const std::u16string &address)
{
    if (standIn) {
        standIn(this, address);
        return;
    }
    view_->load(QUrl(QString::fromStdU16String(address)));
}

bool WebBrowser::event(QEvent *event)
{
    // A tooltip request the page itself did not answer stops here: the
    // notebook's hint shows over its own area only, never over a page.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

} // namespace platform
