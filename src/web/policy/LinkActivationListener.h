#pragma once

#include "ActivatedLink.h"
#include "SiteOrigins.h"

#include <QObject>
#include <QUrl>
#include <QWebEngineScript>
#include <optional>

class QWebEnginePage;

namespace web {

// Hears which link the user activated in a page's main frame. A script in a
// script world of the program's own, which the page's scripts cannot reach,
// watches the page's trusted input events (a click or middle click, Enter
// on the focused link), finds the activated link (`a[href]`, `area[href]`)
// and reports its absolute address over a web channel that exists in that
// world only, with the kind of action (a press of the pointer, Enter, or
// the link's access key).
// Synthetic events, keys typed into fields and anything inside frames are
// not reported, nor a link whose address the page changed during the
// user's action (between the press and the click, or between the user's
// Tab and Enter).
class LinkActivationListener : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 worldId = QWebEngineScript::ApplicationWorld;

    explicit LinkActivationListener(QWebEnginePage *page);

    // Called by the script (the only method the channel offers it).
    Q_INVOKABLE void report(const QString &address, bool byKey);
    // The link whose access key KEY the user pressed.
    Q_INVOKABLE void reportAccessKey(const QString &address, const QString &key);

signals:
    // ACCESS_KEY: for UserAction::AccessKey, the key, in lower case.
    void activated(const QUrl &address, web::UserAction action, const QString &accessKey);

private:
    void documentLoaded();

    QWebEnginePage *page_;
    QWebEngineScript script_;
    std::optional<Origin> shownOrigin_;
};

} // namespace web
