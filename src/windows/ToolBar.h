#pragma once

#include <QFrame>

namespace windows {

// The main window's toolbar: the frame that holds the command buttons, with
// a line along its top edge in the palette's dark colour.
class ToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ToolBar(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace windows
