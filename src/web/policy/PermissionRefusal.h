#pragma once

class QWebEnginePage;

namespace web {

// Refuses every permission PAGE's documents ask for (camera, microphone,
// location, notifications, screen capture, ...) as soon as they ask, with
// no question to the user: the scripts get the answer of a user who said
// no. Qt 6.8 asks through QWebEnginePermission; earlier Qt through the
// page's feature permission signal.
void refusePermissions(QWebEnginePage *page);

} // namespace web
