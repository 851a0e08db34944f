#include "HiddenPageRest.h"

#include <QWebEnginePage>

namespace web {

HiddenPageRest::HiddenPageRest(QWebEnginePage *page) : QObject(page), page_(page)
{
    connect(page, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        restIfHidden();
    });
    connect(page, &QWebEnginePage::visibleChanged, this, &HiddenPageRest::restIfHidden);
    connect(page, &QWebEnginePage::recommendedStateChanged, this, &HiddenPageRest::restIfHidden);
}

void HiddenPageRest::wake()
{
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void HiddenPageRest::keepAwake()
{
    keptAwake_ = true;
    wake();
}

void HiddenPageRest::restIfHidden()
{
    // A page that loads rests once it has loaded; one the engine shows, or
    // recommends to keep active, is not frozen (the engine refuses it).
    if (loading_ || keptAwake_ || page_->isVisible() || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active ||
        page_->recommendedState() == QWebEnginePage::LifecycleState::Active)
        return;
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

} // namespace web
