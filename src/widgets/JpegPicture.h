#pragma once

#include "core/JpegImage.h"

#include <QWidget>

namespace widgets {

// A JPEG picture stretched to the widget's bounds, decoded when first drawn.
// A picture that cannot be decoded is reported once in the error box, after
// the paint, and the area stays blank.
class JpegPicture : public QWidget {
    Q_OBJECT
public:
    explicit JpegPicture(QWidget *parent, const core::JpegImage &image = {});

    core::JpegImage image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    core::JpegImage image_;
    bool decodeFailed_ = false;
};

} // namespace widgets
