#include "StartPageOrder.h"

#include <QWebEngineView>
#include <utility>

namespace app {

web::SiteProfile::PageLoader StartPageOrder::loader()
{
    return [this](QWebEngineView &view, const QUrl &address) { load(view, address); };
}

void StartPageOrder::load(QWebEngineView &view, const QUrl &address)
{
    if (released_ || !std::exchange(firstAsked_, true)) {
        view.load(address);
        return;
    }
    held_.push_back({&view, address});
}

void StartPageOrder::release()
{
    if (std::exchange(released_, true))
        return;
    for (HeldLoad &load : std::exchange(held_, {}))
        if (load.view)
            load.view->load(load.address);
}

} // namespace app
