// Rules that keep a page from trapping the user or filling the disk: the
// script box throttle and the text cut to fit, the download folder's
// reserve and the types never offered to open, the schedule after a
// renderer's death, the page blamed for a renderer that stopped answering,
// the program's own pages, and the engine's switches and drawing.
#include "web/boxes/ScriptBoxText.h"
#include "web/boxes/ScriptBoxThrottle.h"
#include "web/downloads/DownloadLimits.h"
#include "web/downloads/OpenableFile.h"
#include "web/page/EngineArguments.h"
#include "web/page/EngineDrawing.h"
#include "web/policy/RedirectFailure.h"
#include "web/policy/RequestBudget.h"
#include "web/policy/SelfNavigationLimit.h"
#include "web/recovery/HangBlame.h"
#include "web/recovery/OwnPages.h"
#include "web/recovery/RecoverySchedule.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Verdict = web::ScriptBoxThrottle::Verdict;
using Step = web::RecoverySchedule::Step;

constexpr qint64 MiB = qint64(1) << 20;
constexpr qint64 GiB = qint64(1) << 30;

TEST(ScriptBoxThrottle, TheThirdBoxWithinTenSecondsOffersToStopAndStoppingLastsUntilTheNextLoad)
{
    web::ScriptBoxThrottle throttle;
    const struct {
        std::chrono::milliseconds at;
        Verdict expected;
    } boxes[] = {
        {0ms, Verdict::Show},
        {4000ms, Verdict::Show},
        {9999ms, Verdict::ShowWithStopOffer},   // three within 10 s
        {12000ms, Verdict::ShowWithStopOffer},  // 4 s, 10 s and 12 s: still three within 10 s
        {40000ms, Verdict::Show},               // a quiet page starts afresh
        {41000ms, Verdict::Show},
    };
    for (const auto &box : boxes)
        EXPECT_EQ(throttle.nextBox(box.at), box.expected) << box.at.count();

    throttle.stopBoxes();
    for (auto at : {42000ms, 60000ms, 600000ms})
        EXPECT_EQ(throttle.nextBox(at), Verdict::Suppress) << at.count();
    throttle.pageLoaded();
    EXPECT_EQ(throttle.nextBox(600001ms), Verdict::Show);
}

// A reload loop is stopped at its sixth navigation within ten seconds, a
// page that reloads every two seconds at its thirteenth within thirty; a
// page that refreshes every 2.5 s, or every 30 s, never is.
TEST(SelfNavigationLimit, TheSixthWithinTenSecondsOrTheThirteenthWithinThirtyIsRefused)
{
    const auto refusedAt = [](std::chrono::milliseconds every, int navigations) {
        web::SelfNavigationLimit limit;
        for (int i = 0; i < navigations; ++i)
            if (!limit.allows(every * i))
                return i;
        return -1;
    };
    const struct {
        std::chrono::milliseconds every;
        int refusedAt;
    } pages[] = {
        {10ms, 5},     // location.reload() from a 10 ms timer
        {0ms, 5},      // a meta refresh of 0 s, as fast as the site answers
        {1900ms, 5},   // six within 9.5 s
        {2000ms, 12},  // five in every ten seconds, thirteen within 24 s
        {2400ms, 12},
        {2500ms, -1},  // the thirteenth as the first leaves the thirty seconds
        {30000ms, -1}, // a dashboard
    };
    for (const auto &page : pages)
        EXPECT_EQ(refusedAt(page.every, 100), page.refusedAt) << page.every.count();

    // Refused navigations do not count; the user's own starts the count again.
    web::SelfNavigationLimit limit;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(limit.allows(std::chrono::milliseconds(i)));
    EXPECT_FALSE(limit.allows(100ms));
    EXPECT_FALSE(limit.allows(9999ms));
    EXPECT_TRUE(limit.allows(10000ms));
    limit.restart();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(limit.allows(10001ms));
    EXPECT_FALSE(limit.allows(10001ms));
    // Twelve within thirty seconds: the next waits for the first to leave them.
    web::SelfNavigationLimit slow;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(slow.allows(std::chrono::milliseconds(2100 * i)));
    EXPECT_FALSE(slow.allows(29999ms));
    EXPECT_TRUE(slow.allows(30000ms));
}

// The server's redirects of the user's or the program's navigation are that
// navigation's, up to the engine's limit, until it ends; none before the
// first, none after its document or a navigation of the page's own.
TEST(SelfNavigationLimit, RedirectsOfTheUsersNavigationAreItsOwnUntilItEnds)
{
    web::SelfNavigationLimit fresh;
    EXPECT_FALSE(fresh.takeRedirect());  // a meta refresh of the page the program showed

    const auto redirectsTaken = [](const std::function<void(web::SelfNavigationLimit &)> &between) {
        web::SelfNavigationLimit limit;
        limit.restart();
        between(limit);
        int taken = 0;
        while (taken < 100 && limit.takeRedirect())
            ++taken;
        return taken;
    };
    EXPECT_EQ(redirectsTaken([](auto &) {}), web::SelfNavigationLimit::mostRedirects);
    EXPECT_EQ(redirectsTaken([](auto &limit) { limit.navigationEnded(); }), 0);
    EXPECT_EQ(redirectsTaken([](auto &limit) {
                  for (int i = 0; i < 6; ++i)
                      limit.takeRedirect();
                  limit.restart();  // the next navigation of the user's
              }),
              web::SelfNavigationLimit::mostRedirects);
}

// A page nobody touches may ask the site thirty times within thirty seconds
// once its document has loaded; the thirty-first spends its budget, and
// the page is refused everything until the user or the program takes the
// view somewhere.
TEST(RequestBudget, TheThirtyFirstRequestWithinThirtySecondsOfAPageLeftAloneStopsIt)
{
    using Kind = web::RequestBudget::Kind;
    using BudgetVerdict = web::RequestBudget::Verdict;
    // The request at which a page that asks every EVERY is stopped, if any.
    const auto spentAt = [](std::chrono::milliseconds every, Kind kind) {
        web::RequestBudget budget;
        for (int i = 0; i < 1000; ++i)
            if (budget.request(kind, every * i) != BudgetVerdict::Send)
                return i;
        return -1;
    };
    const struct {
        std::chrono::milliseconds every;
        Kind kind;
        int spentAt;
    } pages[] = {
        {0ms, Kind::Script, 30},       // fetch() again as soon as the last one answers
        {1ms, Kind::Document, 30},     // new Image() in a loop
        {900ms, Kind::Script, 30},     // thirty-one within 27 s
        {1000ms, Kind::Script, -1},    // the thirty-first as the first leaves the thirty seconds
        {2500ms, Kind::Document, -1},  // a frame that refreshes every 2.5 s
        {5000ms, Kind::Script, -1},    // a poll every 5 s
    };
    for (const auto &page : pages)
        EXPECT_EQ(spentAt(page.every, page.kind), page.spentAt) << page.every.count();

    // Spent: refused, and it stays so however long the page waits or the
    // user acts; a navigation of the user's or the program's ends it.
    web::RequestBudget budget;
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(budget.request(Kind::Script, 0ms), BudgetVerdict::Send);
    EXPECT_EQ(budget.request(Kind::Script, 1ms), BudgetVerdict::Spent);
    EXPECT_TRUE(budget.isSpent());
    budget.userActed();
    EXPECT_EQ(budget.request(Kind::Document, 600000ms), BudgetVerdict::Refuse);
    budget.navigationStarted();
    EXPECT_FALSE(budget.isSpent());
    EXPECT_EQ(budget.request(Kind::Script, 600002ms), BudgetVerdict::Send);

    // The user's input starts the count again: lazy images while scrolling.
    web::RequestBudget scrolled;
    for (int turn = 0; turn < 10; ++turn) {
        for (int i = 0; i < 25; ++i)
            ASSERT_EQ(scrolled.request(Kind::Document, std::chrono::milliseconds(turn * 100)), BudgetVerdict::Send);
        scrolled.userActed();
    }
}

// While a document of the top frame loads, what it needs is not counted:
// for at most thirty seconds, and at most three hundred requests within
// thirty seconds, whatever the loads; a script's requests count all the
// same.
TEST(RequestBudget, WhatALoadNeedsIsNotCountedWithinItsBounds)
{
    using Kind = web::RequestBudget::Kind;
    using BudgetVerdict = web::RequestBudget::Verdict;
    // How many requests of KIND at NOW the budget sends after BETWEEN.
    const auto sent = [](const std::function<void(web::RequestBudget &)> &between, Kind kind,
                         std::chrono::milliseconds now) {
        web::RequestBudget budget;
        budget.navigationStarted();
        budget.loadStarted(0ms);
        between(budget);
        int sent = 0;
        while (sent < 1000 && budget.request(kind, now) == BudgetVerdict::Send)
            ++sent;
        return sent;
    };
    const auto nothing = [](web::RequestBudget &) {};
    const int grace = web::RequestBudget::mostWhileLoading;
    EXPECT_EQ(sent(nothing, Kind::Document, 100ms), grace + 30);  // sixty pictures, and many more
    EXPECT_EQ(sent(nothing, Kind::Script, 100ms), 30);            // a fetch() flood while it loads
    EXPECT_EQ(sent(nothing, Kind::Document, 30000ms), 30);        // a load that never ends
    EXPECT_EQ(sent([](auto &b) { b.loadEnded(); }, Kind::Document, 100ms), 30);

    // A page that reloads itself to load again and again: its loads share
    // the grace.
    web::RequestBudget reloading;
    reloading.navigationStarted();
    int reloadingSent = 0;
    for (int load = 0; load < 20; ++load) {
        const std::chrono::milliseconds began(1000 * load);
        reloading.loadStarted(began);
        for (int i = 0; i < 100; ++i)
            reloadingSent +=
                reloading.request(Kind::Document, began + std::chrono::milliseconds(i)) == BudgetVerdict::Send;
        reloading.loadEnded();
    }
    EXPECT_EQ(reloadingSent, grace + 30);
}

TEST(ScriptBoxText, TextIsCutToTheLinesAndWidthThatFit)
{
    const struct {
        const char *text;
        int maxLines, perLine;
        const char *shown;
    } cases[] = {
        {"short", 3, 10, "short"},
        {"a\nb\nc", 3, 10, "a\nb\nc"},
        {"a\r\nb", 3, 10, "a\nb"},
        {"a\nb\nc\nd", 3, 10, "a\nb\nc\u2026"},
        {"abcdefghij", 3, 4, "abcd\nefgh\nij"},          // a line without blanks is broken
        {"abcdefghijklmnop", 2, 4, "abcd\nefg\u2026"},   // and cut, the mark within the width
        {"\n\n\n\n", 2, 10, "\n\u2026"},
        {"", 2, 10, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::cutBoxText(QString::fromUtf8(c.text), c.maxLines, c.perLine), QString::fromUtf8(c.shown))
            << c.text;

    // Ten million characters become a box's worth.
    const QString shown = web::cutBoxText(QString(10'000'000, QLatin1Char('x')), 40, 100);
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 39);
    EXPECT_LE(shown.size(), 40 * 101);
    // A character outside the basic plane is never split.
    const QString emoji = QString::fromUtf8("\U0001F600").repeated(10);
    for (const QString &line : web::cutBoxText(emoji, 3, 3).split(QLatin1Char('\n')))
        EXPECT_FALSE(line.back().isHighSurrogate()) << line.size();
}

TEST(DownloadLimits, TheReserveIsOneGibibyteOrFivePercentAndAStatedSizeMustFitAboveIt)
{
    EXPECT_EQ(web::downloadReserve(1000 * GiB), GiB);
    EXPECT_EQ(web::downloadReserve(20 * GiB), GiB);
    EXPECT_EQ(web::downloadReserve(64 * MiB), 64 * MiB / 20);
    EXPECT_EQ(web::downloadReserve(0), 0);

    const web::FolderSpace small{64 * MiB, 10 * MiB};  // reserve 3.2 MiB
    const web::FolderSpace large{500 * GiB, 3 * GiB};  // reserve 1 GiB
    const struct {
        web::FolderSpace space;
        qint64 stated;
        bool fits;
    } stated[] = {
        {small, -1, true},  // not stated: checked while it runs
        {small, 0, true},
        {small, 6 * MiB, true},
        {small, 7 * MiB, false},  // 3 MiB would be left, under the reserve
        {large, 2 * GiB, true},
        {large, 2 * GiB + 1, false},
        {large, std::numeric_limits<qint64>::max(), false},
        {{64 * MiB, 0}, 1, false},
    };
    for (const auto &c : stated)
        EXPECT_EQ(web::statedSizeFits(c.space, c.stated), c.fits) << c.space.available << " " << c.stated;

    const struct {
        web::FolderSpace space;
        qint64 coming;
        bool stops;
    } running[] = {
        {small, 0, false},
        {small, 6 * MiB, false},
        {small, 7 * MiB, true},           // as much again as in the last check would pass the reserve
        {{64 * MiB, 3 * MiB}, 0, true},   // already below it
        {large, 100 * MiB, false},
        {{500 * GiB, GiB - 1}, 0, true},
    };
    for (const auto &c : running)
        EXPECT_EQ(web::wouldFallBelowReserve(c.space, c.coming), c.stops) << c.space.available << " " << c.coming;

    QTemporaryDir dir;
    const web::FolderSpace real = web::folderSpace(dir.path());
    EXPECT_GT(real.total, 0);
    EXPECT_LE(real.available, real.total);
    EXPECT_EQ(web::folderSpace(dir.path() + "/missing").total, 0);
}

TEST(OpenableFile, ProgramsLibrariesScriptsAndDesktopEntriesAreNeverOfferedToOpen)
{
    QTemporaryDir dir;
    const auto file = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const struct {
        QString path;
        const char *serverType;
        bool open;
    } files[] = {
        {file("guide.pdf", "%PDF-1.4\n"), "application/pdf", true},
        {file("notes.txt", "plain notes\n"), "text/plain", true},
        {file("install.sh", "echo hello\n"), "application/octet-stream", false},                    // by name
        {file("readme.txt", "#!/bin/sh\nrm -rf ~\n"), "text/plain", false},                        // by content
        {file("photo.jpg", "\x7f" "ELF\x02\x01\x01"), "image/jpeg", false},                        // by content
        {file("app.desktop", "[Desktop Entry]\nExec=sh\n"), "text/plain", false},                    // by name
        {file("report.pdf", "%PDF-1.4\n"), "application/x-shellscript; charset=utf-8", false},     // by the server
        {file("libfoo.so", "data"), "application/octet-stream", false},
        {file("setup.dat", "data"), "application/x-msdownload", false},  // a name the database may not know
        {file("tool.py", "print('hello')\n"), "text/plain", false},
        {file("run", "#!/usr/bin/perl\nprint 1;\n"), "text/plain", false},
        {file("game.exe", QByteArray("MZ\x90\0\3\0\0\0", 8)), "application/octet-stream", false},
        {file("viewer.jar", QByteArray("PK\3\4\n\0\0\0", 8)), "application/java-archive", false},
        {file("login.csh", "setenv A 1\n"), "text/plain", false},
        {file("photos.zip", QByteArray("PK\3\4\n\0\0\0", 8)), "application/zip", true},
        {file("picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8)), "image/png", true},
        {file("page.html", "<html><body>hi</body></html>\n"), "text/html", true},
        {file("data.bin", QByteArray(16, '\0')), "application/octet-stream", true},
    };
    for (const auto &f : files)
        EXPECT_EQ(web::mayOfferOpen(f.path, QString::fromLatin1(f.serverType)), f.open) << f.path.toStdString();
}

TEST(RecoverySchedule, ADeathIsKnownByItsRendererNotByTheTimeBetweenReports)
{
    web::RecoverySchedule schedule;
    const struct {
        std::int64_t pid;
        std::chrono::milliseconds at;
        Step expected;
    } reports[] = {
        {101, 1000ms, Step::Reload},
        {101, 1000ms, Step::Reload},           // the other views of that death, 0 ms apart
        {102, 1010ms, Step::ShowStoppedPage},  // the reloaded pages' new renderer ends 10 ms later
        {102, 1010ms, Step::ShowStoppedPage},
        {101, 1020ms, Step::Reload},           // a late report of the first death: the step it had
        {102, 31010ms, Step::ShowStoppedPage}, // a report of the second death 30 s on: still one death
        {103, 31010ms, Step::Reload},          // a new renderer's end 30 s after the last: a first death
        {104, 31010ms, Step::ShowStoppedPage}, // and another's 0 ms after it
        {105, 61009ms, Step::ShowStoppedPage}, // within 30 s of the last
        {0, 91010ms, Step::Reload},            // a renderer the view never knew: a death of its own
        {0, 91010ms, Step::ShowStoppedPage},
        {106, 200000ms, Step::Reload},
    };
    for (const auto &r : reports)
        EXPECT_EQ(schedule.deathReported(r.pid, r.at), r.expected) << r.pid << " at " << r.at.count();
}

// The pages of one renderer, which all wait when it stops answering: the
// page blamed is the one in its turn to come back, or the one page the
// renderer runs, never one named by the order of loads. Home (1) is shown;
// join (2), login (3), contact (4) and how-to (5) are hidden.
TEST(HangBlame, ThePageThatHangsIsTheOneInItsTurnNotTheOthersThatWaitWithIt)
{
    using web::HangBlame;
    using Kind = HangBlame::Verdict::Kind;
    using Live = std::vector<HangBlame::LivePage>;
    enum class Event { Held, Ended, Next, Settled, LoadStarted, ReloadChosen, Forget };
    struct Step {
        Event event;
        Live live = {};                  // Held: the pages the renderer runs
        HangBlame::Verdict verdict = {}; // Held: what it finds
        HangBlame::Page page = 0;        // Next: the page whose turn begins (0: none); else the page
        bool shown = false;              // Ended: whether the page is shown
    };
    const Live all = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}};
    const struct {
        const char *what;
        std::vector<Step> steps;
    } cases[] = {
        {"a hidden page hangs as the hidden pages load: they all wait; it hangs again in its turn",
         {{Event::Held, all, {Kind::BringBack}},
          {Event::Next, {}, {}, 1},  // the shown page first
          {Event::Next, {}, {}, 0},  // one turn at a time
          {Event::Settled, {}, {}, 1},
          {Event::Next, {}, {}, 2},
          {Event::Held, {{1, true}, {2, false}}, {Kind::Stop, 2}},  // home waits too: innocent
          {Event::Ended, {}, {}, 1, true},  // and comes back in its turn, before the others
          {Event::Next, {}, {}, 1},
          {Event::Settled, {}, {}, 1},
          {Event::Next, {}, {}, 3},
          {Event::Settled, {}, {}, 3},
          {Event::Next, {}, {}, 4},
          {Event::Settled, {}, {}, 4},
          {Event::Next, {}, {}, 5},
          {Event::Settled, {}, {}, 5},
          {Event::Next, {}, {}, 0}}},
        {"the last to come back hangs, with every innocent page back and waiting beside it",
         {{Event::Held, all, {Kind::BringBack}},
          {Event::Next, {}, {}, 1},
          {Event::Settled, {}, {}, 1},
          {Event::Next, {}, {}, 2},
          {Event::Settled, {}, {}, 2},
          {Event::Next, {}, {}, 3},
          {Event::Settled, {}, {}, 3},
          {Event::Next, {}, {}, 4},
          {Event::Settled, {}, {}, 4},
          {Event::Next, {}, {}, 5},
          {Event::Held, all, {Kind::Stop, 5}},
          {Event::Next, {}, {}, 0}}},
        {"the shown page hangs in its turn: the box names it, and it keeps its turn until it answers",
         {{Event::Held, {{1, true}, {2, false}, {3, false}}, {Kind::BringBack}},
          {Event::Next, {}, {}, 1},
          {Event::Held, {{1, true}}, {Kind::AskUser, 1}},
          {Event::Held, {{1, true}}, {Kind::AskUser, 1}},  // another watch gives up too
          {Event::Next, {}, {}, 0},
          {Event::Settled, {}, {}, 1},                      // it answered after Wait
          {Event::Next, {}, {}, 2}}},
        {"the pages at rest beside the one that hangs wait for turns of their own",
         {{Event::Held, {{1, true}, {2, false}}, {Kind::BringBack}},
          {Event::Ended, {}, {}, 3},
          {Event::Ended, {}, {}, 1, true},  // a suspect already: its place is kept
          {Event::Next, {}, {}, 1},
          {Event::Ended, {}, {}, 1, true},  // ended again in its turn: it keeps the turn
          {Event::Next, {}, {}, 0},
          {Event::Settled, {}, {}, 1},
          {Event::Next, {}, {}, 2},
          {Event::Held, {{2, false}}, {Kind::Stop, 2}},
          {Event::Next, {}, {}, 3}}},
        {"Reload in the box that names the shown page: the others come back first, then it, in its turn",
         {{Event::Held, {{1, true}}, {Kind::AskUser, 1}},
          {Event::ReloadChosen, {}, {}, 1},
          {Event::Ended, {}, {}, 1, true},
          {Event::Ended, {}, {}, 2},
          {Event::Ended, {}, {}, 3},
          {Event::Next, {}, {}, 2},
          {Event::Settled, {}, {}, 2},
          {Event::Next, {}, {}, 3},
          {Event::Settled, {}, {}, 3},
          {Event::Next, {}, {}, 1},
          {Event::Held, {{1, true}, {2, false}, {3, false}}, {Kind::AskUser, 1}}}},
        {"a page alone in its renderer: the box when shown, stopped when hidden; nothing when none runs",
         {{Event::Held, {{1, true}}, {Kind::AskUser, 1}},
          {Event::Held, {{3, false}}, {Kind::Stop, 3}},
          {Event::Held, {}, {Kind::None}},
          {Event::Next, {}, {}, 0}}},
        {"a settled page that is not in its turn ends no turn",
         {{Event::Held, {{2, false}, {3, false}}, {Kind::BringBack}},
          {Event::Next, {}, {}, 2},
          {Event::Settled, {}, {}, 3},
          {Event::Settled, {}, {}, 1},
          {Event::Next, {}, {}, 0},
          {Event::Held, {{1, true}, {2, false}}, {Kind::Stop, 2}}}},
        {"the user reloads a page waiting for its turn: two in their turns, neither is named",
         {{Event::Held, {{1, true}, {2, false}, {3, false}}, {Kind::BringBack}},
          {Event::Next, {}, {}, 1},
          {Event::LoadStarted, {}, {}, 3},
          {Event::Held, {{1, true}, {3, false}}, {Kind::BringBack}},
          {Event::Next, {}, {}, 1},  // the shown page first again
          {Event::Settled, {}, {}, 1},
          {Event::Next, {}, {}, 2},
          {Event::Settled, {}, {}, 2},
          {Event::Next, {}, {}, 3},
          {Event::Held, {{1, true}, {2, false}, {3, false}}, {Kind::Stop, 3}},
          {Event::Next, {}, {}, 0}}},
        {"a page in its turn that is gone hands its turn on; a gone page waits for none",
         {{Event::Held, {{2, false}, {3, false}, {4, false}}, {Kind::BringBack}},
          {Event::Next, {}, {}, 2},
          {Event::Forget, {}, {}, 2},
          {Event::Forget, {}, {}, 3},
          {Event::Next, {}, {}, 4},
          {Event::Settled, {}, {}, 4},
          {Event::Next, {}, {}, 0}}},
    };
    for (const auto &c : cases) {
        HangBlame blame;
        int number = 0;
        for (const Step &step : c.steps) {
            ++number;
            switch (step.event) {
            case Event::Held: {
                const HangBlame::Verdict verdict = blame.rendererHeld(step.live);
                EXPECT_EQ(int(verdict.kind), int(step.verdict.kind)) << c.what << ", step " << number;
                EXPECT_EQ(verdict.culprit, step.verdict.culprit) << c.what << ", step " << number;
                break;
            }
            case Event::Ended:
                blame.waitForTurn(step.page, step.shown);
                break;
            case Event::Next:
                EXPECT_EQ(blame.nextTurn().value_or(0), step.page) << c.what << ", step " << number;
                break;
            case Event::Settled:
                blame.settled(step.page);
                break;
            case Event::LoadStarted:
                blame.loadStarted(step.page);
                break;
            case Event::ReloadChosen:
                blame.comeBackLast(step.page);
                break;
            case Event::Forget:
                blame.forget(step.page);
                break;
            }
        }
    }
}

// The engine's answers to a redirect it would not follow give way to the
// program's own pages; every other end of a load is left to the engine's
// page or the site's.
TEST(RedirectFailure, RedirectsToNoWebPageAndLoopsGetTheProgramsOwnPage)
{
    using Status = web::LoadEnd::Status;
    using web::OwnPage;
    const QUrl site("http://127.0.0.1:47653/go");
    const struct {
        web::LoadEnd end;
        std::optional<OwnPage> shown;
    } cases[] = {
        {{Status::Failed, -311, site, true}, OwnPage::Misdirected},   // data: or file:, an unsafe redirect
        {{Status::Failed, -302, site, true}, OwnPage::Misdirected},   // an unknown scheme
        {{Status::Failed, -301, site, true}, OwnPage::Misdirected},   // a disallowed scheme
        {{Status::Failed, -303, site, true}, OwnPage::Misdirected},   // an invalid redirect
        {{Status::Failed, -310, site, true}, OwnPage::RedirectLoop},  // too many redirects
        // Stopped at another program's scheme the policy never saw: the
        // engine gave up a redirect there.
        {{Status::Stopped, -3, QUrl("vnd.custom-app:run"), false}, OwnPage::Misdirected},
        {{Status::Stopped, -3, QUrl("vnd.custom-app:run"), true}, std::nullopt},  // a link the policy refused
        {{Status::Stopped, -3, site, false}, std::nullopt},                        // a download, or the user's stop
        {{Status::Stopped, -3, QUrl("about:blank"), false}, std::nullopt},
        {{Status::Failed, -105, site, true}, std::nullopt},  // the name could not be resolved
        {{Status::Failed, -102, site, true}, std::nullopt},  // connection refused
        {{Status::Succeeded, 404, site, true}, std::nullopt},
        {{Status::Succeeded, 200, QUrl("data:text/html,x"), false}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::ownPageForRedirectFailure(c.end), c.shown) << c.end.errorCode << " " << c.end.url.toString().toStdString();
}

TEST(OwnPages, PagesNameTheAddressTheyStandForAndEscapeIt)
{
    const QUrl address("http://127.0.0.1:47653/member/member.php?ref=a%26b%3Cscript%3E&x=\"y\"");
    const QUrl unreachable = web::unreachablePage(address);
    EXPECT_TRUE(web::isOwnPage(unreachable));
    EXPECT_FALSE(web::isOwnPage(address));
    EXPECT_EQ(web::addressBehind(unreachable), address);
    EXPECT_EQ(web::addressBehind(web::stoppedPage(address)), address);
    EXPECT_TRUE(web::addressBehind(address).isEmpty());

    const QString html = QString::fromUtf8(web::ownPageHtml(unreachable));
    EXPECT_TRUE(html.contains("The member site cannot be reached."));
    EXPECT_TRUE(html.contains("tries again by itself"));
    EXPECT_TRUE(html.contains(">Try again now</a>"));
    EXPECT_TRUE(html.contains("href=\"" + address.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\""));
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_FALSE(html.contains("\"y\""));
    EXPECT_TRUE(html.contains("default-src 'none'"));

    const QString stopped = QString::fromUtf8(web::ownPageHtml(web::stoppedPage(address)));
    EXPECT_TRUE(stopped.contains("The page stopped working."));
    EXPECT_TRUE(stopped.contains(">Reload</a>"));
    const QUrl tooMany = web::tooManyRequestsPage(address);
    EXPECT_EQ(web::ownPageOf(tooMany), web::OwnPage::TooManyRequests);
    EXPECT_EQ(web::addressBehind(tooMany), address);
    const QString asking = QString::fromUtf8(web::ownPageHtml(tooMany));
    EXPECT_TRUE(asking.contains("The page kept asking the site."));
    EXPECT_TRUE(asking.contains(">Reload</a>"));
    for (const auto &[which, heading] : {std::pair{web::OwnPage::Misdirected, "The link led where the program does not go."},
                                          std::pair{web::OwnPage::RedirectLoop, "The link went round in circles."}}) {
        const QUrl page = web::ownPageAddress(which, address);
        EXPECT_EQ(web::ownPageOf(page), which);
        EXPECT_EQ(web::addressBehind(page), address);
        const QString shown = QString::fromUtf8(web::ownPageHtml(page));
        EXPECT_TRUE(shown.contains(QLatin1String(heading))) << heading;
        EXPECT_TRUE(shown.contains(">Back to the page</a>")) << heading;
    }

    // Only a web address gets a link; an unknown page is none of them.
    EXPECT_FALSE(QString::fromUtf8(web::ownPageHtml(web::stoppedPage(QUrl("javascript:alert(1)")))).contains("href="));
    EXPECT_TRUE(web::ownPageHtml(QUrl("zentravo:elsewhere")).isEmpty());
    QUrl forged = unreachable;
    forged.setQuery("address=%%%");
    EXPECT_TRUE(web::addressBehind(forged).isEmpty());
}

// The engine starts with the program's own switches, after --webEngineArgs;
// of QTWEBENGINE_CHROMIUM_FLAGS only the switches known to be harmless
// join them, and neither that variable nor Qt's debugging port
// (QTWEBENGINE_REMOTE_DEBUGGING) is left for Qt or a program started from
// this one to read.
TEST(EngineArguments, OnlyTheProgramsSwitchesAndHarmlessOnesReachTheEngine)
{
    const auto text = [](const std::vector<char *> &arguments) {
        QStringList texts;
        for (char *argument : arguments)
            if (argument)
                texts << QString::fromLatin1(argument);
        return texts.join(u' ');
    };
    char program[] = "zentravo";
    char *argv[] = {program, nullptr};
    const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    const QString own = QStringLiteral("--process-per-site "
                                       "--disable-blink-features=FileSystemAccess,FileSystemAccessLocal");

    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const std::vector<char *> arguments = web::engineArguments(1, argv);
    EXPECT_EQ(arguments.back(), nullptr);
    EXPECT_EQ(text(arguments), "zentravo --webEngineArgs " + own);

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream --remote-debugging-port=9333 "
                                          " --disable-gpu\t--disable-web-security");
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "9334");
    EXPECT_EQ(text(web::engineArguments(1, argv)),
              "zentravo --webEngineArgs --use-fake-device-for-media-stream --disable-gpu " + own);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
    // Dark colours are the program's switch, given once.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--force-dark-mode");
    EXPECT_EQ(text(web::engineArguments(1, argv, true)), "zentravo --webEngineArgs " + own + " --force-dark-mode");

    const struct {
        const char *engineSwitch;
        bool allowed;
    } cases[] = {
        {"--disable-gpu", true},
        {"--disable-gpu-compositing", true},
        {"--force-device-scale-factor=1.5", true},
        {"--use-fake-device-for-media-stream", true},
        {"--remote-debugging-port=9333", false},
        {"--remote-debugging-pipe", false},
        {"-remote-debugging-port=9333", false},  // one dash is a switch too
        {"--disable-web-security", false},
        {"--renderer-cmd-prefix=/tmp/wrapper", false},
        {"--no-sandbox", false},
        {"--single-process", false},
        {"--disable-features=IsolateOrigins", false},
        {"--use-fake-ui-for-media-stream", false},  // would grant the camera
        {"--disable-gpu=1", false},
        {"--DISABLE-GPU", false},
        {"--force-device-scale-factor=", false},
        {"--force-device-scale-factor=1e9", false},
        {"--force-device-scale-factor=-1", false},
        {"--force-device-scale-factor=9", false},
        {"--force-device-scale-factor=nan", false},
        {"disable-gpu", false},
        {"--", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(web::engineSwitchAllowed(c.engineSwitch), c.allowed) << c.engineSwitch;
        const web::EngineSwitches sorted = web::sortEngineSwitches(c.engineSwitch);
        EXPECT_EQ(sorted.allowed.size() + sorted.refused.size(), 1) << c.engineSwitch;
    }

    if (wasSet)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
    else
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

} // namespace

namespace {

// Renderer strings as Mesa's and the GPU makers' drivers report them: only
// those that rasterise on the processor turn the views to software drawing.
TEST(EngineDrawing, OnlyADriverThatDrawsOnTheProcessorCountsAsSoftware)
{
    const struct {
        const char *renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"llvmpipe (LLVM 19.1.7, 128 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::namesSoftwareRasterizer(QString::fromLatin1(c.renderer)), c.software) << c.renderer;
}

} // namespace
