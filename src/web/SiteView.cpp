#include "SiteView.h"

#include "SitePage.h"
#include "WebProfile.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace web {
namespace {

SiteView::StandIn standIn;

} // namespace

void SiteView::setStandIn(StandIn s) { standIn = std::move(s); }

SiteView::SiteView(QWidget *parent, const QRect &bounds, const SiteOrigins &siteOrigins) : QWidget(parent)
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

void SiteView::navigate(const std::u16string &address)
{
    navigated_ = true;
    if (standIn) {
        standIn(this, address);
        return;
    }
    view_->load(QUrl(QString::fromStdU16String(address)));
}

void SiteView::cancelScriptBox()
{
    if (auto *page = view_ ? qobject_cast<SitePage *>(view_->page()) : nullptr)
        page->cancelScriptBox();
}

bool SiteView::event(QEvent *event)
{
    // A tooltip request the page itself did not answer stops here: the
    // notebook's hint shows over its own area only, never over a page.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

} // namespace web
