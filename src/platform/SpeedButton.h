#pragma once

#include <QToolButton>

namespace platform {

// A raised push-style picture button: its picture left of its caption, the
// two centred together, hand cursor.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(QWidget *parent, const QRect &bounds, const QString &caption, const QString &artwork,
                QSize pictureSize);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
