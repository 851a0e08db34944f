#include "BrowsingControls.h"

#include "FindBar.h"
#include "PagePrinter.h"
#include "PageZoom.h"
#include "SiteContextMenu.h"
#include "web/downloads/DownloadBar.h"
#include "web/downloads/DownloadGate.h"
#include "web/downloads/SavedDownload.h"
#include "web/page/SitePage.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "web/page/ViewInput.h"

#include <QAction>
#include <QWebEngineView>
#include <QWidget>

namespace web {
namespace {

// The keys of a standard binding on this desktop, then the given ones, each
// once. Backspace stays the page's: the Windows keyboard scheme (which Qt
// uses where no desktop theme answers) binds it to Back, and a user deleting
// text would leave the page.
QList<QKeySequence> keysOf(QKeySequence::StandardKey standard, const QList<QKeySequence> &own)
{
    QList<QKeySequence> keys;
    for (const QKeySequence &key : QKeySequence::keyBindings(standard) + own)
        if (!keys.contains(key) && key[0].key() != Qt::Key_Backspace)
            keys.append(key);
    return keys;
}

} // namespace

BrowsingControls::BrowsingControls(QWidget *window, const SiteProfile &siteProfile)
    : QObject(window), window_(window), siteOrigins_(siteProfile.origins()), handOff_(siteProfile.handOff()),
      findBar_(new FindBar(window)), downloadBar_(new DownloadBar(window, handOff_)), zoom_(new PageZoom(this)), printer_(new PagePrinter(window))
{
    addPageAction(keysOf(QKeySequence::Refresh, {Qt::Key_F5, Qt::CTRL | Qt::Key_R}), QWebEnginePage::Reload);
    addPageAction(keysOf(QKeySequence::Back, {Qt::ALT | Qt::Key_Left, Qt::Key_Back}), QWebEnginePage::Back);
    addPageAction(keysOf(QKeySequence::Forward, {Qt::ALT | Qt::Key_Right, Qt::Key_Forward}), QWebEnginePage::Forward);
    // Ctrl+= is Ctrl+plus without Shift on most layouts.
    addAction(keysOf(QKeySequence::ZoomIn, {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}),
              [this](QWebEngineView *view) { zoom_->step(view, +1); });
    addAction(keysOf(QKeySequence::ZoomOut, {Qt::CTRL | Qt::Key_Minus}),
              [this](QWebEngineView *view) { zoom_->step(view, -1); });
    addAction({Qt::CTRL | Qt::Key_0}, [this](QWebEngineView *view) { zoom_->reset(view); });
    addAction(keysOf(QKeySequence::Find, {Qt::CTRL | Qt::Key_F}),
              [this](QWebEngineView *view) { findBar_->openFor(view); });
    addAction(keysOf(QKeySequence::Print, {Qt::CTRL | Qt::Key_P}),
              [this](QWebEngineView *view) { printer_->print(view); });

    // The profile's downloads: this window shows those of its own views.
    connect(siteProfile.downloads(), &DownloadGate::started, this, [this](SavedDownload *download, QWebEnginePage *page) {
        for (const auto &shown : views_)
            if (shown && shown->page() == page) {
                downloadBar_->add(download);
                return;
            }
    });
    connect(siteProfile.downloads(), &DownloadGate::refused, this, [this](QWebEnginePage *page, const QString &text) {
        for (const auto &shown : views_)
            if (shown && shown->page() == page) {
                downloadBar_->addRefusal(text);
                return;
            }
    });
}

void BrowsingControls::addAction(const QList<QKeySequence> &keys, std::function<void(QWebEngineView *)> act)
{
    auto *action = new QAction(this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, act = std::move(act)] {
        if (QWebEngineView *view = shownView())
            act(view);
    });
    window_->addAction(action);
}

void BrowsingControls::addPageAction(const QList<QKeySequence> &keys, QWebEnginePage::WebAction pageAction)
{
    addAction(keys, [pageAction](QWebEngineView *view) { view->triggerPageAction(pageAction); });
}

void BrowsingControls::addView(SiteView *view) { addView(view, view->input()); }

void BrowsingControls::addView(QWebEngineView *view, ViewInput &input)
{
    views_.append(view);
    zoom_->addView(view);

    connect(&input, &ViewInput::historyButtonPressed, view, [view](bool forward) {
        view->triggerPageAction(forward ? QWebEnginePage::Forward : QWebEnginePage::Back);
    });
    connect(&input, &ViewInput::zoomWheelTurned, this,
            [this, view](int direction) { zoom_->step(view, direction); });

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &position) { showSiteContextMenu(view, position, siteOrigins_, handOff_); });
}

QWebEngineView *BrowsingControls::shownView() const
{
    for (const auto &view : views_)
        if (view && view->isVisible())
            return view;
    return nullptr;
}

} // namespace web
