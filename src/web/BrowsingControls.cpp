/*
 * Turns keys, mouse input and menu choices in one window into actions on its web views. Shortcuts
 * act on the added view that is visible; mouse buttons and Ctrl+wheel act on the view recorded on
 * the widget that got the event. Zoom changes go through setZoom(), which stores the factor for
 * the view's address and then brings the other views in line, while address changes and finished
 * loads apply the stored factor again. A view takes part only after addView().
 */
#include "BrowsingControls.h"

#include "AutoReload.h"
#include "DownloadBar.h"
#include "FindBar.h"
#include "NavigationPolicy.h"
#include "SiteDownload.h"
#include "SiteDownloads.h"
#include "SiteProfile.h"
#include "ZoomSteps.h"
#include "desktop/DesktopHandOff.h"

#include <QChildEvent>
#include <cmath>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWheelEvent>

namespace web {
namespace {

// Engine actions that open developer tools, new windows, or save the page.
constexpr QWebEnginePage::WebAction droppedActions[] = {
    QWebEnginePage::InspectElement,          QWebEnginePage::ViewSource,
    QWebEnginePage::SavePage,                QWebEnginePage::OpenLinkInNewWindow,
    QWebEnginePage::OpenLinkInNewTab,        QWebEnginePage::OpenLinkInNewBackgroundTab,
    QWebEnginePage::DownloadImageToDisk,     QWebEnginePage::DownloadMediaToDisk,
    QWebEnginePage::DownloadLinkToDisk,
};

} // namespace

BrowsingControls::BrowsingControls(QWidget *window, const SiteProfile &siteProfile)
    : QObject(window), window_(window), siteOrigins_(siteProfile.origins()), findBar_(new FindBar(window)),
      downloadBar_(new DownloadBar(window))
{
    // The profile's downloads: this window shows those of its own views.
    connect(siteProfile.downloads(), &SiteDownloads::started, this, [this](SiteDownload *download) {
        // The entries are QPointers: one whose view was deleted stays in the list as null, so each
        // is tested before its page is read.
        for (const auto &shown : views_)
            if (shown && shown->page() == download->page()) {
                downloadBar_->add(download);
                return;
            }
    });

    const auto bind = [this](const QList<QKeySequence> &keys, void (BrowsingControls::*action)()) {
        for (const QKeySequence &key : keys) {
            auto *shortcut = new QShortcut(key, window_);
            connect(shortcut, &QShortcut::activated, this, action);
        }
    };
    bind({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}, &BrowsingControls::reload);
    bind({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}, &BrowsingControls::back);
    bind({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)}, &BrowsingControls::forward);
    // Ctrl+= is Ctrl+plus without Shift on most layouts.
    bind({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &BrowsingControls::zoomIn);
    bind({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &BrowsingControls::zoomOut);
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, &BrowsingControls::resetZoom);
    bind({QKeySequence(Qt::CTRL | Qt::Key_F)}, &BrowsingControls::find);
    bind({QKeySequence(Qt::CTRL | Qt::Key_P)}, &BrowsingControls::print);
}

// Defined here, where QPrinter is a complete type: the header only declares it, and unique_ptr
// needs the whole class to delete it.
BrowsingControls::~BrowsingControls() = default;

void BrowsingControls::addView(QWebEngineView *view)
{
    views_.append(view);
    // The view and the widgets it already holds get the filter here; widgets made later are picked
    // up through ChildAdded in eventFilter().
    watchInput(view, view);
    for (QWidget *child : view->findChildren<QWidget *>())
        watchInput(child, view);
    connect(view, &QWebEngineView::urlChanged, this, [this, view] { applyKeptZoom(view); });
    connect(view, &QWebEngineView::loadFinished, this, [this, view] { applyKeptZoom(view); });
    // It makes itself a child of the view and is deleted with it, so no pointer is kept.
    new AutoReload(view);

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &position) { showContextMenu(view, position); });
}

QWebEngineView *BrowsingControls::shownView() const
{
    for (const auto &view : views_)
        if (view && view->isVisible())
            return view;
    return nullptr;
}

void BrowsingControls::reload()
{
    if (QWebEngineView *view = shownView())
        view->reload();
}

void BrowsingControls::back()
{
    if (QWebEngineView *view = shownView())
        view->back();
}

void BrowsingControls::forward()
{
    if (QWebEngineView *view = shownView())
        view->forward();
}

void BrowsingControls::zoomIn()
{
    if (QWebEngineView *view = shownView())
        setZoom(view, nextZoomFactor(view->zoomFactor(), +1));
}

void BrowsingControls::zoomOut()
{
    if (QWebEngineView *view = shownView())
        setZoom(view, nextZoomFactor(view->zoomFactor(), -1));
}

void BrowsingControls::resetZoom()
{
    if (QWebEngineView *view = shownView())
        setZoom(view, defaultZoomFactor);
}

void BrowsingControls::find()
{
    if (QWebEngineView *view = shownView())
        findBar_->openFor(view);
}

void BrowsingControls::print()
{
    QWebEngineView *view = shownView();
    // printer_ also marks a print as running. It is set before the dialog opens, so a second
    // Ctrl+P does nothing until the dialog is cancelled or the engine has finished.
    if (!view || printer_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), window_);
    if (dialog.exec() != QDialog::Accepted) {
        printer_.reset();
        return;
    }
    // The engine prints in the background and needs the printer until it
    // says it is done.
    connect(view, &QWebEngineView::printFinished, this, [this] { printer_.reset(); }, Qt::SingleShotConnection);
    view->print(printer_.get());
}

void BrowsingControls::setZoom(QWebEngineView *view, double factor)
{
    view->setZoomFactor(factor);
    // Must come before the loop: applyKeptZoom() reads the factor back from zoomMemory_ and would
    // otherwise give the other views the old one.
    zoomMemory_.remember(view->url(), factor);
    // Every view of the window showing the same site follows.
    for (const auto &other : views_)
        if (other && other != view)
            applyKeptZoom(other);
}

void BrowsingControls::applyKeptZoom(QWebEngineView *view)
{
    const double factor = zoomMemory_.factorFor(view->url());
    // Factors are floating point, so a difference of up to 0.001 counts as none: 1.1 against
    // 1.1000001 is left alone, 1.0 against 1.1 is set.
    if (std::abs(view->zoomFactor() - factor) > 0.001)
        view->setZoomFactor(factor);
}

void BrowsingControls::showContextMenu(QWebEngineView *view, const QPoint &position)
{
    QMenu *menu = view->createStandardContextMenu();
    // popup() returns at once, so the menu cannot be deleted at the end of this function; it
    // deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QWebEnginePage::WebAction dropped : droppedActions)
        menu->removeAction(view->pageAction(dropped));

    const QWebEngineContextMenuRequest *request = view->lastContextMenuRequest();
    const QUrl link = request ? request->linkUrl() : QUrl();
    // The user chose the link: the policy decides as for a link opened in
    // a new window after a click, so only http, https and mailto leave.
    const NavigationDecision decision =
        decideNavigation({link, QWebEnginePage::NavigationTypeLinkClicked, NavigationFrame::NewWindow, true},
                         siteOrigins_);
    // Without a link under the pointer the address is empty and so not valid, and no entry is
    // added whatever the decision says.
    if (link.isValid() && decision.verdict == NavigationDecision::Verdict::HandOff) {
        QAction *openInBrowser = new QAction(tr("Open link in browser"), menu);
        // The address is copied into the lambda, as the decision is gone by the time the user
        // picks the entry.
        connect(openInBrowser, &QAction::triggered, this,
                [address = decision.handOffAddress] { desktop::handOff(address); });
        const QList<QAction *> actions = menu->actions();
        menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), openInBrowser);
    }
    // Separators left next to each other by the dropped actions go too.
    QAction *previous = nullptr;
    // A separator stays only after a kept action that is not one. Separator, Copy, separator,
    // separator, Paste, separator becomes Copy, separator, Paste, separator; the last one can only
    // be known after the loop and is removed there.
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            menu->removeAction(action);
        else
            previous = action;
    }
    if (previous && previous->isSeparator())
        menu->removeAction(previous);
    menu->popup(view->mapToGlobal(position));
}

void BrowsingControls::watchInput(QObject *object, QWebEngineView *view)
{
    // The filter is told only which widget got an event, so the widget carries its view with it.
    // The value is stored as QObject * because eventFilter() reads it back as that type.
    object->setProperty("zentravoBrowsingView", QVariant::fromValue(static_cast<QObject *>(view)));
    object->installEventFilter(this);
}

bool BrowsingControls::eventFilter(QObject *watched, QEvent *event)
{
    auto *view = qobject_cast<QWebEngineView *>(watched->property("zentravoBrowsingView").value<QObject *>());
    if (!view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine makes the widget that takes the view's input when the
        // page first renders, and again when the renderer is replaced.
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            watchInput(child, view);
        break;
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            button == Qt::BackButton ? view->back() : view->forward();
            // Consumed, so the engine does not handle the same button as well.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        // The press was consumed above, so its release is too; the widget would otherwise see a
        // release without a press.
        if (button == Qt::BackButton || button == Qt::ForwardButton)
            return true;
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the sign counts: a delta of 120 and one of 15 both zoom in by one step. A
            // purely sideways turn gives 0 and changes nothing, but is consumed like the others
            // while Ctrl is held.
            const int delta = wheel->angleDelta().y();
            if (delta != 0)
                setZoom(view, nextZoomFactor(view->zoomFactor(), delta > 0 ? +1 : -1));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace web
