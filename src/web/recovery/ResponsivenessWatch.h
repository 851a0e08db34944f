#pragma once

#include "RendererRecovery.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class QWebEnginePage;
class QWidget;

namespace web {

class HangSuspects;

// Notices a page that stopped answering (a script in an endless loop
// holds its renderer, and with it every view that renderer serves): while
// the page has reason to be busy, a tiny script of the program's own, in a
// world the page cannot reach, asks the page for an answer now and then,
// shown or hidden. Unanswered for unansweredLimit, the profile's
// HangSuspects finds the page that hangs (by its turn: HangBlame), which
// may be another view's:
// - a page the view does not show is stopped without the user's help: its
//   view then shows the program's own page saying the page stopped
//   working, and does not load it again by itself, and the renderer process
//   is ended, so that the other views come back (RendererRecovery);
// - a shown page gets a box over the view's window that says "The page is
//   not responding" and names the page, with Wait and Reload; Wait gives it
//   as long again, Reload ends the renderer process. The box goes by itself
//   when the page answers. It holds up nothing: the rest of the program
//   goes on.
// - while no page is named, the renderer is ended and its pages come back
//   one at a time (comeBackInTurn()), each once the one before has loaded
//   and answered (settled).
//
// The page is asked while it loads, for watchedAfterActivity after its
// load ends, after it is shown, and after the user's input in the view (a
// click, a key, the wheel), and for as long as an answer is missing. A
// page nobody acts on is left in peace: asking would wake its renderer
// every probeInterval for as long as the program stays open, and a hang
// that starts later in a shown page shows the box once the user acts on
// it (a hidden page rests, frozen, and runs nothing: HiddenPageRest).
class ResponsivenessWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds probeInterval{2500};
    static constexpr std::chrono::milliseconds unansweredLimit{10000};
    static constexpr std::chrono::milliseconds watchedAfterActivity{10000};
    static const QString boxText;

    // Watches PAGE, which owns it, shown in VIEW; SUSPECTS, the profile's,
    // outlives it.
    ResponsivenessWatch(QWebEnginePage *page, QWidget *view, HangSuspects &suspects);
    ~ResponsivenessWatch() override;

    // Whether the page is being asked now (tests).
    bool isProbing() const { return timer_.isActive(); }
    // Whether the view shows the page.
    bool isShown() const;
    // Whether renderer process PID runs the page now: a page at rest, or
    // one of the program's own (no script), runs nothing.
    bool runsIn(qint64 pid) const;
    // Whether the page has a renderer (or is given one as it loads).
    bool hasRenderer() const;

    // The page's renderer ended (its page tells, as the engine reports it):
    // how the page comes back.
    RendererRecovery::Hang rendererEnded();

    // What HangSuspects finds:
    // renderer process PID is being ended for a page that does not answer
    // (noted, and true, when it is this page's);
    bool rendererEndingForHang(qint64 pid);
    // the shown page hangs: the box that names it, once it has waited the
    // limit (or as long again after Wait);
    void askUser();
    // the hidden page hangs: its renderer's end shows the program's own
    // page, not the page again;
    void stopForHang();
    // the page's turn to come back has come.
    void comeBackInTurn();

signals:
    // The page loads again, in its turn (RendererRecovery::bringBack()).
    void turnToComeBack();

public:
    // The page has reason to be busy (the user acted in the view): it is
    // watched for a while from now.
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void probe();
    void answered(int probeNumber);
    void reset();
    // The page loaded and answered since, or rests: HangSuspects is told once.
    void settle();
    void showBox();
    QString pageName() const;
    void endRenderer();

    QWebEnginePage *page_;
    QPointer<QWidget> view_;
    HangSuspects &suspects_;
    QTimer timer_;
    QElapsedTimer waiting_;  // since the unanswered probe was sent
    QDeadlineTimer watchedUntil_;
    bool loading_ = false;
    bool rendererEnded_ = false;  // and the page not loaded since
    bool endedForHang_ = false;
    bool stoppedForHang_ = false;
    // Loaded, and not answered since; answers to probes sent after
    // probesAtLoad_ count (one sent before may have run before the load's
    // last scripts).
    bool awaitingSettle_ = false;
    int probesAtLoad_ = 0;
    int probesSent_ = 0;
    bool outstanding_ = false;
    QPointer<QMessageBox> box_;
};

} // namespace web
