#pragma once

#include <chrono>
#include <optional>

namespace web {

// How a view's last load ended.
enum class LoadOutcome {
    Loaded,       // the page came: it is never reloaded behind the user's back
    Unreachable,  // the site could not be reached (no connection, name or route): an error page
    OtherError,   // the site answered, or the load was stopped or refused: left as it is
};

constexpr std::chrono::milliseconds firstReloadPause{2000};
constexpr std::chrono::milliseconds longestReloadPause{60000};

// The pause before the view reloads by itself after a load that ended with
// OUTCOME, FAILED_BEFORE being the number of unreachable loads in a row
// before this one: 2 s, 4 s, 8 s, ... up to one minute, then every minute.
// None for a page that loaded or an error that a reload would not mend.
std::optional<std::chrono::milliseconds> reloadPause(LoadOutcome outcome, int failedBefore);

} // namespace web
