#pragma once

#include "CropFrame.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace copywindow {

// The upright photograph fitted into the widget, with the frame of the
// dialog's picture shape drawn over it. The mouse drags the frame and its
// wheel scales it; from the keyboard the arrows move it (Shift for larger
// steps) and + and - scale it. Reports each change of the frame.
class PhotographFrameView : public QWidget {
    Q_OBJECT
public:
    PhotographFrameView(QSize shape, QWidget *parent);

    void setPhotograph(const QImage &upright);
    bool hasPhotograph() const { return !photograph_.isNull(); }
    const QImage &photograph() const { return photograph_; }
    // The frame in the photograph's pixels; empty without a photograph.
    QRect frameRect() const;
    const std::optional<CropFrame> &frame() const { return frame_; }
    // Puts `frame` (one over this photograph) in place of the frame.
    void setFrame(const CropFrame &frame);

    QSize sizeHint() const override;

signals:
    void frameChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Where the photograph is drawn, and how many of its pixels one of the
    // widget's is.
    QRectF pictureArea() const;
    qreal pixelsPerPoint() const;
    void moveFrame(QPointF widgetDelta);
    void scaleFrame(qreal factor);

    QSize shape_;
    QImage photograph_;
    // What is drawn: the photograph made small once, so that moving the
    // frame over a photograph of many million pixels stays quick.
    QImage shown_;
    std::optional<CropFrame> frame_;
    QPointF dragFrom_;
};

} // namespace copywindow
