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
    // Shown, the page runs again. The engine does that by itself on some
    // releases only; a frozen page may also hold back a load the program
    // gives it, so it is woken here in so many words.
    connect(page, &QWebEnginePage::visibleChanged, this, [this](bool visible) {
        if (visible)
            wake();
        else
            restIfHidden();
    });
    // A page whose renderer ended is brought back by a load of its own.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &HiddenPageRest::wake);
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
    if (!hiddenPagesRest)
        return;
    // A page that loads rests once it has loaded; one the engine shows, or
    // recommends to keep active, is not frozen (the engine refuses it).
    if (loading_ || keptAwake_ || page_->isVisible() || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active ||
        page_->recommendedState() == QWebEnginePage::LifecycleState::Active)
        return;
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

} // namespace web
