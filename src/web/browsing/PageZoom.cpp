#include "PageZoom.h"

#include "ZoomSteps.h"
#include "desktop/MessageBox.h"

#include <QCoreApplication>
#include <QWebEngineView>
#include <cmath>
#include <utility>

namespace web {

PageZoom::PageZoom(QObject *parent) : QObject(parent) {}

void PageZoom::addView(QWebEngineView *view)
{
    views_.append(view);
    connect(view, &QWebEngineView::urlChanged, this, [this, view] { applyKept(view); });
    connect(view, &QWebEngineView::loadFinished, this, [this, view] { applyKept(view); });
}

void PageZoom::step(QWebEngineView *view, int direction) { set(view, nextZoomFactor(view->zoomFactor(), direction)); }

void PageZoom::reset(QWebEngineView *view) { set(view, defaultZoomFactor); }

void PageZoom::set(QWebEngineView *view, double factor)
{
    view->setZoomFactor(factor);
    if (!memory_.remember(view->url(), factor) && !std::exchange(toldNotKept_, true))
        desktop::MessageBox::message(
            QCoreApplication::applicationName(),
            tr("The zoom is kept only until the program ends: %1 is not a regular file.")
                .arg(ZoomMemory::settingsPath()),
            Qt::PlainText);
    // Every view of the window showing the same site follows.
    for (const auto &other : views_)
        if (other && other != view)
            applyKept(other);
}

void PageZoom::applyKept(QWebEngineView *view)
{
    const double factor = memory_.factorFor(view->url());
    if (std::abs(view->zoomFactor() - factor) > 0.001)
        view->setZoomFactor(factor);
}

} // namespace web
