#include "WebBrowser.h"

#include "ShellOpen.h"
#include "WebProfile.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform {
namespace {

WebBrowser::StandIn standIn;

// A page that is only ever asked for a new window's first address, which it
// hands to the desktop; then it goes.
class HandOffPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (WebBrowser::mayHandToDesktop(url))
            ShellOpen(url.toString(QUrl::FullyEncoded));
        deleteLater();
        return false;
    }
};

class SitePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return new HandOffPage(profile(), this); }
};

} // namespace

bool WebBrowser::mayHandToDesktop(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

void WebBrowser::setStandIn(StandIn s) { standIn = std::move(s); }

WebBrowser::WebBrowser(QWidget *parent, const QRect &bounds) : QWidget(parent)
{
    setGeometry(bounds);
    if (standIn)
        return;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QWebEngineView(this);
    view_->setPage(new SitePage(sharedWebProfile(), view_));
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
