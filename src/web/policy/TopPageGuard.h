#pragma once

#include "SiteOrigins.h"

#include <QObject>
#include <QUrl>

class QWebEnginePage;
class QWebEngineUrlRequestInterceptor;

namespace web {

// Keeps a view's top page on a page of the site's origins.
// - Some documents the engine commits without asking the page's navigation
//   policy (a script taking the top to about:blank, an about:srcdoc or
//   other non-site document); when one shows at the top, the view returns
//   to the last site page it showed.
// - A frame of another origin cannot take the top page anywhere, not even
//   to a site page: the top page's requests that such a frame started are
//   blocked before they are sent, and the view returns to where it was.
// The page's one request interceptor is this guard's: every request it lets
// through goes on to FURTHER, when given (the page's request budget).
// It notes, of the top page's requests it lets through, whether the page
// shown is the answer to a form's POST (showsFormAnswer()), which a reload
// would send again.
class TopPageGuard : public QObject {
    Q_OBJECT
public:
    TopPageGuard(QWebEnginePage *page, const SiteOrigins &siteOrigins,
                 QWebEngineUrlRequestInterceptor *further = nullptr);

    // Whether the top page shown came from a POST (a form sent), and no
    // other request for the top page has been sent since.
    bool showsFormAnswer() const;

    // Whether a request for the top page that INITIATOR started may be sent:
    // one the program started (no initiator), a site page's or one of the
    // program's own pages' (their link to the site page they stand for).
    static bool mayStartTopPage(const QUrl &initiator, const SiteOrigins &siteOrigins);

private:
    void urlChanged(const QUrl &url);
    void loadFinished(bool ok);
    void returnToSitePage();

    QWebEnginePage *page_;
    SiteOrigins siteOrigins_;
    QUrl lastSitePage_;
    // The address of the last top-page request, when it was a POST.
    QUrl lastFormAnswer_;
    bool returnAfterBlock_ = false;
};

} // namespace web
