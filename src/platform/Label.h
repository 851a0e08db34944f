#pragma once

#include <QLabel>

namespace platform {

// A text label that sizes itself to its caption, growing right and down, and
// tells of clicks and of the pointer moving over it and leaving it.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget *parent, const QRect &bounds, const QString &caption);

    void setCaption(const QString &caption);
    // Changes the font's pixel height, keeping left and top.
    void setFontPixelSize(int pixels);

signals:
    void clicked();
    void mouseMoved(QPoint position);
    void mouseLeft();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitToCaption();
};

} // namespace platform
