#pragma once

#include "web/policy/SiteOrigins.h"
#include "windows/MainWindow.h"


namespace app {

// The settings built into an executable (builtInSettings()), as the start
// hands them on: the site's origins to the web profile, the addresses to
// the windows.
struct ProgramSettings {
    windows::MainWindow::Addresses addresses;
    // The origins whose pages the site's views show.
    web::SiteOrigins siteOrigins;
};

} // namespace app
