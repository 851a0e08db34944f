#pragma once

class QPoint;
class QWebEngineView;

namespace desktop {
class DesktopHandOff;
}

namespace web {

class SiteOrigins;

// Pops up VIEW's context menu at POSITION (in VIEW's coordinates): the
// engine's actions for moving, copying and pasting, without those that open
// developer windows, new windows or save the page; a link that the
// navigation policy hands to the desktop gets "Open link in browser".
void showSiteContextMenu(QWebEngineView *view, const QPoint &position, const SiteOrigins &siteOrigins,
                         desktop::DesktopHandOff &handOff);

} // namespace web
