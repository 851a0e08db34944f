#pragma once

#include <QString>

class QWebEngineProfile;

namespace platform {

// The folder of the web profile: "web-profile" in the user's data folder for
// this application title.
QString webProfileFolder();

// The one web profile every view of the program shares: stored under the
// user's data folder for this application, so cookies and a member's login
// last from run to run.
QWebEngineProfile *sharedWebProfile();

} // namespace platform
