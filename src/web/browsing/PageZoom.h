#pragma once

#include "ZoomMemory.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWebEngineView;

namespace web {

// The zoom of a window's views: kept per site (ZoomMemory), so that every
// view shows a site at the zoom the user last chose for it, in this run and
// the next.
class PageZoom : public QObject {
    Q_OBJECT
public:
    explicit PageZoom(QObject *parent);

    // VIEW follows the kept zoom of each page it shows.
    void addView(QWebEngineView *view);

    // One step in (+1) or out (-1) for VIEW's site.
    void step(QWebEngineView *view, int direction);
    // Back to 100 % for VIEW's site.
    void reset(QWebEngineView *view);

private:
    void set(QWebEngineView *view, double factor);
    void applyKept(QWebEngineView *view);

    ZoomMemory memory_;
    // The user was told that the zoom cannot be kept for the next run.
    bool toldNotKept_ = false;
    QList<QPointer<QWebEngineView>> views_;
};

} // namespace web
