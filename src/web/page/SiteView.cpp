#include "SiteView.h"

#include "SitePage.h"
#include "SiteProfile.h"
#include "ViewInput.h"

#include <QEvent>

namespace web {

SiteView::SiteView(SiteProfile &profile, QWidget *parent)
    : QWebEngineView(parent), profile_(profile), input_(new ViewInput(this)),
      page_(new SitePage(profile, this, *input_))
{
    setPage(page_);
}

void SiteView::navigate(const QUrl &address)
{
    navigated_ = true;
    profile_.load(*this, address);
}

void SiteView::cancelScriptBox() { page_->cancelScriptBox(); }

bool SiteView::event(QEvent *event)
{
    // The view shows the page's own hint, if it has one; a tooltip request
    // stops here either way: the site tabs' hint shows over their own area
    // only, never over a page.
    if (event->type() == QEvent::ToolTip) {
        QWebEngineView::event(event);
        event->accept();
        return true;
    }
    return QWebEngineView::event(event);
}

} // namespace web
