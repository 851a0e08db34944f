#pragma once

#include "web/policy/SiteOrigins.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebEnginePage>
#include <functional>

class QWebEngineView;
class QWidget;

namespace desktop {
class DesktopHandOff;
}

namespace web {

class DownloadBar;
class FindBar;
class PagePrinter;
class PageZoom;
class SiteProfile;
class SiteView;
class ViewInput;

// The browser habits of one window with site views (the main window's
// tabs, the how-to dialog), acting on the view that is shown:
// - F5 and Ctrl+R reload; Alt+Left and Alt+Right, and the mouse's back and
//   forward buttons, go back and forward;
// - Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel zoom (PageZoom);
// - Ctrl+F opens the find bar (FindBar);
// - Ctrl+P prints (PagePrinter);
// - the context menu is the site's (showSiteContextMenu());
// - the window's downloads show in its DownloadBar.
// (A page that failed because the site could not be reached comes back by
// itself, whichever window shows it: its SitePage sees to that.)
// The keys are the window's actions: they work while WINDOW is the active
// window. The find bar and the download bar are made as WINDOW's children,
// hidden: the window puts them in its layout, beneath the page shown.
class BrowsingControls : public QObject {
    Q_OBJECT
public:
    BrowsingControls(QWidget *window, const SiteProfile &siteProfile);

    // Adds a view of the window, with the watcher of its user's input.
    void addView(QWebEngineView *view, ViewInput &input);
    // A site view, with its input.
    void addView(SiteView *view);

    FindBar *findBar() const { return findBar_; }
    DownloadBar *downloadBar() const { return downloadBar_; }

    // The view the user sees: the first added view that is visible.
    QWebEngineView *shownView() const;

private:
    // An action of the window for KEYS, acting on the shown view.
    void addAction(const QList<QKeySequence> &keys, std::function<void(QWebEngineView *)> act);
    void addPageAction(const QList<QKeySequence> &keys, QWebEnginePage::WebAction action);

    QWidget *window_;
    SiteOrigins siteOrigins_;
    desktop::DesktopHandOff &handOff_;
    QList<QPointer<QWebEngineView>> views_;
    FindBar *findBar_;
    DownloadBar *downloadBar_;
    PageZoom *zoom_;
    PagePrinter *printer_;
};

} // namespace web
