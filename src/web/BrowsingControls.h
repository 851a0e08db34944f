#pragma once

#include "SiteOrigins.h"
#include "ZoomMemory.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QPrinter;
class QWebEngineView;
class QWidget;

namespace web {

class DownloadBar;
class FindBar;
class SiteProfile;

// The browser habits of one window with site views (the main window's
// tabs, the how-to dialog), acting on the view that is shown:
// - F5 and Ctrl+R reload; Alt+Left and Alt+Right, and the mouse's back and
//   forward buttons, go back and forward;
// - Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel zoom; the zoom is kept per
//   site (ZoomMemory) and every view shows a site at its kept zoom;
// - Ctrl+F opens the find bar (FindBar);
// - Ctrl+P prints through Qt's print dialog, "Print to PDF" included;
// - the context menu keeps the engine's actions for moving, copying and
//   pasting, drops those that open developer windows, new windows or save
//   the page, and opens a link in the desktop's browser through the site's
//   navigation policy;
// - the window's downloads show in its DownloadBar;
// - a page that failed because the site could not be reached comes back by
//   itself (AutoReload).
// The shortcuts work while WINDOW is the active window. The find bar and
// the download bar are made as WINDOW's children, hidden: the window puts
// them in its layout, under its tab row.
class BrowsingControls : public QObject {
    Q_OBJECT
public:
    BrowsingControls(QWidget *window, const SiteProfile &siteProfile);
    ~BrowsingControls() override;

    // Adds a view of the window (a SiteView's view()).
    void addView(QWebEngineView *view);

    FindBar *findBar() const { return findBar_; }
    DownloadBar *downloadBar() const { return downloadBar_; }

    // The view the user sees: the first added view that is visible.
    QWebEngineView *shownView() const;

    void reload();
    void back();
    void forward();
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void find();
    void print();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setZoom(QWebEngineView *view, double factor);
    void applyKeptZoom(QWebEngineView *view);
    void showContextMenu(QWebEngineView *view, const QPoint &position);
    void watchInput(QObject *object, QWebEngineView *view);

    QWidget *window_;
    SiteOrigins siteOrigins_;
    ZoomMemory zoomMemory_;
    QList<QPointer<QWebEngineView>> views_;
    FindBar *findBar_;
    DownloadBar *downloadBar_;
    std::unique_ptr<QPrinter> printer_;  // while a print runs
};

} // namespace web
