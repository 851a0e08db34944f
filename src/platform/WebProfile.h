#pragma once

class QWebEngineProfile;

namespace platform {

// The one web profile every view of the program shares: stored under the
// user's data folder for this application, so cookies and a member's login
// last from run to run.
QWebEngineProfile *sharedWebProfile();

} // namespace platform
