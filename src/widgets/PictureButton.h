#pragma once

#include <QToolButton>

namespace widgets {

// A raised push-style picture button: its picture left of its caption, the
// two centred together, hand cursor. Tab reaches it, a click does not take
// the focus, and Space, Enter or Return press it; a focus frame shows while
// it has the keyboard focus.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const QRect &bounds, const QString &caption, const QString &artwork,
                QSize pictureSize);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace widgets
