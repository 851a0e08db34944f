#pragma once

#include <QToolButton>

namespace widgets {

// A raised push-style picture button: its picture left of its caption, the
// two centred together, hand cursor.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const QRect &bounds, const QString &caption, const QString &artwork,
                QSize pictureSize);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace widgets
