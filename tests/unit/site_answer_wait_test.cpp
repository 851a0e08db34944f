#include "LoopbackSite.h"
#include "ReservedPort.h"
#include "web/recovery/SiteAnswerWait.h"

#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// A waiting view, as far as the wait sees one: an object, and what it heard.
struct Waiter {
    std::unique_ptr<QObject> object = std::make_unique<QObject>();
    std::optional<bool> heard;
    int answers = 0;

    void wait(web::SiteAnswerWait &wait, const QString &address, std::chrono::milliseconds pause)
    {
        wait.wait(object.get(), QUrl(address), pause, [this](bool answered) {
            heard = answered;
            ++answers;
        });
    }
};


TEST(SiteAnswerWait, WaitersOfOneSiteShareOneQuestionAndEachSiteAnswersForItself)
{
    testsupport::LoopbackSite site;
    site.pages["/one"] = {"text/html", "<p>one</p>", {}};
    site.pages["/two"] = {"text/html", "<p>two</p>", {}};
    // A site that is down: its port is held, and nothing listens on it.
    const testsupport::ReservedPort down;
    web::SiteAnswerWait wait;
    Waiter one, two, elsewhere;
    one.wait(wait, site.address("/one"), 50ms);
    two.wait(wait, site.address("/two"), 50ms);
    elsewhere.wait(wait, down.address("/page"), 50ms);
    EXPECT_TRUE(wait.isWaiting(one.object.get()));

    ASSERT_TRUE(QTest::qWaitFor([&] { return one.heard && two.heard && elsewhere.heard; }, 10000));
    EXPECT_EQ(*one.heard, true);
    EXPECT_EQ(*two.heard, true);
    EXPECT_EQ(*elsewhere.heard, false);
    EXPECT_EQ(site.requested.size(), 1) << "one question for both of the site's waiters";
    // Each hears once, and waits no more.
    QTest::qWait(200);
    EXPECT_EQ(one.answers + two.answers + elsewhere.answers, 3);
    EXPECT_FALSE(wait.isWaiting(one.object.get()));
    EXPECT_FALSE(wait.isWaiting(elsewhere.object.get()));
}

TEST(SiteAnswerWait, TheShortestPauseOrTheNetworksReturnAsksAndWaitersThatWentHearNothing)
{
    testsupport::LoopbackSite site;
    site.pages["/page"] = {"text/html", "<p>page</p>", {}};
    web::SiteAnswerWait wait;

    // A waiter that comes later with a shorter pause brings the question
    // forward for the one already waiting a minute.
    Waiter patient, hurried;
    patient.wait(wait, site.address("/page"), 60s);
    hurried.wait(wait, site.address("/page"), 50ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return patient.heard && hurried.heard; }, 10000));
    EXPECT_EQ(site.requested.size(), 1);

    // The network's return asks at once; a waiter that went, or stopped
    // waiting, hears nothing.
    Waiter staying, going, cancelled;
    staying.wait(wait, site.address("/page"), 60s);
    going.wait(wait, site.address("/page"), 60s);
    cancelled.wait(wait, site.address("/page"), 60s);
    going.object.reset();
    wait.cancel(cancelled.object.get());
    EXPECT_FALSE(wait.isWaiting(cancelled.object.get()));
    wait.networkBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return staying.heard.has_value(); }, 10000));
    EXPECT_TRUE(*staying.heard);
    QTest::qWait(200);
    EXPECT_FALSE(going.heard);
    EXPECT_FALSE(cancelled.heard);
    EXPECT_EQ(site.requested.size(), 2);

    // With every waiter gone, the site is not asked at all.
    Waiter last;
    last.wait(wait, site.address("/page"), 50ms);
    last.object.reset();
    QTest::qWait(300);
    EXPECT_EQ(site.requested.size(), 2);
}

} // namespace
