#pragma once

#include "web/page/SiteProfile.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <vector>

class QWebEngineView;

namespace app {

// The order in which the start's pages load: the first page asked for (the
// HOME tab's) at once, the others held, in the order asked, until release().
// The site's pages share one renderer, and the engine shares the
// user-interface thread: held back, the pages nobody sees yet leave HOME's
// first drawing to itself. From release() on every load goes at once.
class StartPageOrder : public QObject {
public:
    explicit StartPageOrder(QObject *parent = nullptr) : QObject(parent) {}

    // The loader for the site profile: the engine's own loading, in this
    // order. It refers to this object, which outlives the profile.
    web::SiteProfile::PageLoader loader();
    // Starts the held loads, in the order asked; later ones go at once.
    void release();
    bool released() const { return released_; }

private:
    void load(QWebEngineView &view, const QUrl &address);

    struct HeldLoad {
        QPointer<QWebEngineView> view;
        QUrl address;
    };
    std::vector<HeldLoad> held_;
    bool firstAsked_ = false;
    bool released_ = false;
};

} // namespace app
