#pragma once

#include <QString>
#include <array>
#include <optional>

namespace dialogs {

// One of the main window's site tabs, and the page it shows.
struct SiteTabPage {
    const char *viewName;        // the view's object name
    const char *caption;         // the tab's caption
    const char *hint;            // the tabs' hint while this tab is selected
    const char *accessibleName;  // the page's name for assistive technology (translated)
    const char *path;            // the page's path after the site's base address
    bool carriesReferral;        // the path ends in the referral's query value
};

// The four tabs in tab order: HOME, JOIN, MEMBER LOGIN, CONTACT US.
const std::array<SiteTabPage, 4> &siteTabPages();

// The tabs' hint for a tab index; nothing for an index out of range.
std::optional<QString> hintForPage(int pageIndex);

} // namespace dialogs
