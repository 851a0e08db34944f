#pragma once

#include "RequestBudget.h"

#include <QWebEngineUrlRequestInterceptor>
#include <functional>

namespace web {

// Holds one page's requests to its budget (RequestBudget): each request of
// the page's documents but their top documents' own (a navigation, held by
// the limit on the page's own navigations) is counted, and refused once the
// budget is spent. The request that spends it tells the page (SPENT, called
// from the event loop, not from inside the engine's question), which stops
// itself.
// The page's interceptor (TopPageGuard's) asks it of every request it lets
// through. Qt 6 asks an interceptor on the thread of the page's event loop,
// the one that acts on the page and tells this filter of the user's input
// and the page's loads.
class RequestBudgetFilter : public QWebEngineUrlRequestInterceptor {
public:
    RequestBudgetFilter(std::function<void()> spent, QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // The user acted in the view.
    void userActed() { budget_.userActed(); }
    // The user or the program took the view somewhere.
    void navigationStarted();
    // A document of the top frame began to load, and its load ended (not
    // cut short by the next one).
    void loadStarted();
    void loadEnded() { budget_.loadEnded(); }
    // Whether the page has spent its budget and is being stopped.
    bool isSpent() const { return budget_.isSpent(); }

private:
    RequestBudget budget_;
    std::function<void()> spent_;
};

} // namespace web
