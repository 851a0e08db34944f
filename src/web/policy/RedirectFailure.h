#pragma once

#include "OwnPageAddresses.h"

#include <QUrl>
#include <optional>

class QWebEngineLoadingInfo;

namespace web {

// How a load of a view's main frame ended, as the engine reports it.
struct LoadEnd {
    enum class Status { Succeeded, Stopped, Failed };
    Status status = Status::Succeeded;
    int errorCode = 0;  // the engine's network error, negative; 0 for none
    QUrl url;           // where the load ended
    // Whether the view's navigation policy was asked about URL: a load the
    // engine stopped at an address the policy never saw was a redirect.
    bool askedAbout = true;
};

// The end INFO reports, of a load at an address the policy was asked about or not.
LoadEnd loadEndOf(const QWebEngineLoadingInfo &info, bool askedAbout);

// Which of the program's own pages a view shows in place of the engine's
// answer to a redirect it would not follow:
// - Misdirected, for a redirect to an address that is no web page (data:,
//   file:, another program's scheme): the engine's refusal of an unsafe
//   redirect or of an unknown or disallowed scheme, or a load it stopped at
//   such an address without asking;
// - RedirectLoop, when the engine gave up after too many redirects;
// none for any other end, which the engine's own page or the site's shows.
std::optional<OwnPage> ownPageForRedirectFailure(const LoadEnd &end);

} // namespace web
