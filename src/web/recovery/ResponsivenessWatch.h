#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <utility>

#include <QMessageBox>
class QWebEnginePage;
class QWidget;

namespace web {

class HangSuspects;

// Notices a page that stopped answering (a script in an endless loop
// holds its renderer, and with it every view that renderer serves): while
// the page has reason to be busy, a tiny script of the program's own, in a
// world the page cannot reach, asks the page for an answer now and then,
// shown or hidden. Unanswered for unansweredLimit:
// - a page the view does not show is stopped without the user's help: it
//   reports hung() (its view then shows the program's own page saying the
//   page stopped working, and does not load it again by itself) and ends
//   the renderer process, so that the other views come back
//   (RendererRecovery);
// - a shown page gets a box over the view's window that says "The page is
//   not responding" and names the page, with Wait and Reload; Wait gives it
//   as long again, Reload ends the renderer process. The box goes by itself
//   when the page answers. It holds up nothing: the rest of the program
//   goes on.
// As the views share their renderer, a hidden page that is awake and waits
// too is taken for the one that hangs before the shown page is
// (HangSuspects).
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

    // Whether the page is being asked now (tests).
    bool isProbing() const { return timer_.isActive(); }
    // Whether an answer of the page is awaited now.
    bool isWaitingForAnswer() const { return outstanding_; }
    // Whether the view does not show the page and the page is not at rest.
    bool isHiddenAndAwake() const;
    // Renderer process PID is being ended for a page that does not answer:
    // noted when it is this page's.
    void rendererEndingForHang(qint64 pid);
    // Whether this page's renderer was ended so; asked once per end.
    bool takeEndedForHang() { return std::exchange(endedForHang_, false); }

signals:
    // The page's renderer is ended because a script never ended: in this
    // page when CERTAIN, else maybe in this page or in another that waits
    // too.
    void hung(bool certain);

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
    void stopOrAsk();
    // Ends the renderer for the pages of WATCHES, which hang or may.
    void stopHungPages(const QList<ResponsivenessWatch *> &watches);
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
    int probesSent_ = 0;
    bool outstanding_ = false;
    QPointer<QMessageBox> box_;
};

} // namespace web
