#pragma once

#include "core/JpegImage.h"

#include <QPixmap>
#include <QWidget>
#include <variant>

namespace platform {

// A picture control: shows a JPEG picture (decoded when first drawn) or a
// rendered bitmap, stretched to its bounds or at its own size at the top
// left. Tells of clicks.
class Picture : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, TopLeft };

    Picture(QWidget *parent, const QRect &bounds, Fit fit = Fit::Stretch);

    void setJpeg(const core::JpegImage &image);
    void setPixmap(const QPixmap &pixmap);
    // The JPEG picture held, or an empty one when it holds none.
    core::JpegImage jpeg() const;
    bool holdsJpeg() const { return std::holds_alternative<core::JpegImage>(graphic_); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::variant<std::monostate, core::JpegImage, QPixmap> graphic_;
    Fit fit_;
    bool decodeFailed_ = false;
};

} // namespace platform
