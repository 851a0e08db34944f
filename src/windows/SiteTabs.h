#pragma once

#include <QTabWidget>

namespace windows {

// A tab widget that raises its click when the left button, pressed
// over its own area (tab row and frame, not a page's contents), is released
// over it, and after it has handled an arrow key: Left and Up go to the
// previous page, Right and Down to the next, wrapping around.
class SiteTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit SiteTabs(QWidget *parent);

    // Goes STEP pages on (back when negative), wrapping around, as an
    // arrow key does, click included.
    void switchBy(int step);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool handleArrow(int key);
    bool pressedOnOwnArea_ = false;
};

} // namespace windows
