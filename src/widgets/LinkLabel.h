#pragma once

#include <QLabel>

namespace widgets {

// A label that acts as a link: it tells of left clicks and of the pointer
// moving over it and leaving it. Tab reaches it, and Space, Enter or Return
// press it as a click does; a focus frame shows while it has the focus. With a caption it sizes itself to the
// caption, growing right and down from its top-left corner.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent);

    void setCaption(const QString &caption);
    // Changes the font's pixel height, keeping left and top.
    void setFontPixelSize(int pixels);

signals:
    void clicked();
    void pointerMoved();
    void pointerLeft();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// Sizes a label to its text: a caption ending in a line break keeps the
// break's empty line.
void fitToText(QLabel *label);

} // namespace widgets
