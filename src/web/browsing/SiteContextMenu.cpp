#include "SiteContextMenu.h"

#include "desktop/DesktopHandOff.h"
#include "web/policy/NavigationPolicy.h"
#include "web/policy/SiteOrigins.h"

#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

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

// Separators left next to each other, or at an end, by the dropped actions.
void removeLooseSeparators(QMenu *menu)
{
    QAction *previous = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            menu->removeAction(action);
        else
            previous = action;
    }
    if (previous && previous->isSeparator())
        menu->removeAction(previous);
}

} // namespace

void showSiteContextMenu(QWebEngineView *view, const QPoint &position, const SiteOrigins &siteOrigins,
                         desktop::DesktopHandOff &handOff)
{
    QMenu *menu = view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QWebEnginePage::WebAction dropped : droppedActions)
        menu->removeAction(view->pageAction(dropped));

    const QWebEngineContextMenuRequest *request = view->lastContextMenuRequest();
    const QUrl link = request ? request->linkUrl() : QUrl();
    // The user chose the link: the policy decides as for a link opened in
    // a new window after a click, so only http, https and mailto leave.
    const NavigationDecision decision =
        decideNavigation({link, QWebEnginePage::NavigationTypeLinkClicked, NavigationFrame::NewWindow, true},
                         siteOrigins);
    if (link.isValid() && decision.verdict == NavigationDecision::Verdict::HandOff) {
        auto *openInBrowser = new QAction(QObject::tr("Open link in browser"), menu);
        QObject::connect(openInBrowser, &QAction::triggered, menu,
                         [&handOff, address = decision.handOffAddress] { handOff.handOff(address); });
        const QList<QAction *> actions = menu->actions();
        menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), openInBrowser);
    }
    removeLooseSeparators(menu);
    menu->popup(view->mapToGlobal(position));
}

} // namespace web
