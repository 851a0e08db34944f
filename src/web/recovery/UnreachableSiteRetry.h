#pragma once

#include <QObject>
#include <QUrl>
#include <chrono>
#include <optional>

class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace web {

class OwnPageHost;
class SiteAnswerWait;

// Brings back a page that failed because the site could not be
// reached: the view shows the program's own page saying so (OwnPages),
// with a link to try at once, and stays on it, undrawn and unloaded, while
// the program asks the site in the background after growing pauses
// (pauseAfter()), in one wait with the other views of the same site
// (SiteAnswerWait). Only when the site answers does the
// view load the page again. A page that loaded, an error answer of the
// site (404, 500: the site's own page shows), or a load the user or the
// site stopped is left alone; a navigation of the user's own ends the
// waiting.
class UnreachableSiteRetry : public QObject {
    Q_OBJECT
public:
    // How a view's last load ended.
    enum class LoadOutcome {
        Loaded,       // the page came: it is never reloaded behind the user's back
        Unreachable,  // the site could not be reached (no connection, name or route): an error page
        OtherError,   // the site answered, or the load was stopped or refused: left as it is
    };
    static constexpr std::chrono::milliseconds firstPause{2000};
    static constexpr std::chrono::milliseconds longestPause{60000};

    // The pause before the view's page is loaded again after a load that
    // ended with OUTCOME, FAILED_BEFORE being the number of unreachable
    // loads in a row before this one: 2 s, 4 s, 8 s, ... up to one minute,
    // then every minute. None for a page that loaded or an error that a
    // reload would not mend.
    static std::optional<std::chrono::milliseconds> pauseAfter(LoadOutcome outcome, int failedBefore);

    // Watches PAGE, which owns it; HOST, the page's own when it has one,
    // shows the program's own page in it.
    UnreachableSiteRetry(QWebEnginePage *page, SiteAnswerWait &wait, OwnPageHost *host);

    // Whether the view waits for the site, and the pause it last waited
    // for the site's answer (tests).
    bool isWaiting() const;
    int pendingPauseMs() const { return int(pause_.count()); }

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void siteAnswered(bool answered);
    void waitForSite();

    QWebEnginePage *page_;
    SiteAnswerWait &wait_;
    OwnPageHost *host_;
    QUrl address_;  // the page that could not be reached
    std::chrono::milliseconds pause_{0};
    int failedInARow_ = 0;
    bool reloading_ = false;
};

} // namespace web
