#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

#include <QMessageBox>
class QWebEnginePage;
class QWidget;

namespace web {

// Notices a shown page that stopped answering (a script in an endless
// loop holds its renderer): while VIEW is visible and the page has reason
// to be busy, a tiny script of the program's own, in a world the page
// cannot reach, asks the page for an answer now and then. Unanswered for
// unansweredLimit, a box over the view's window says "The page is not
// responding" with Wait and Reload; Wait gives it as long again, Reload
// ends the renderer process so that the views come back (RendererRecovery).
// The box goes by itself when the page answers. It holds up nothing: the
// rest of the program goes on.
//
// The page is asked while it loads, for watchedAfterActivity after its
// load ends or the user's input in the view (a click, a key, the wheel),
// and for as long as an answer is missing. A page nobody acts on is left
// in peace: asking would wake its renderer every probeInterval for as long
// as the program stays open, and a hang that starts later shows the box
// once the user acts on the page.
class ResponsivenessWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds probeInterval{2500};
    static constexpr std::chrono::milliseconds unansweredLimit{10000};
    static constexpr std::chrono::milliseconds watchedAfterActivity{10000};
    static const QString boxText;

    ResponsivenessWatch(QWebEnginePage *page, QWidget *view);

    // Whether the page is being asked now (tests).
    bool isProbing() const { return timer_.isActive(); }

    // The page has reason to be busy (the user acted in the view): it is
    // watched for a while from now.
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void probe();
    void answered(int probeNumber);
    void reset();
    void showBox();
    void endRenderer();

    QWebEnginePage *page_;
    QPointer<QWidget> view_;
    QTimer timer_;
    QElapsedTimer waiting_;  // since the unanswered probe was sent
    QDeadlineTimer watchedUntil_;
    bool loading_ = false;
    int probesSent_ = 0;
    bool outstanding_ = false;
    QPointer<QMessageBox> box_;
};

} // namespace web
