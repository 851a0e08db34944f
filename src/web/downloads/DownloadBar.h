#pragma once

#include <QWidget>

class QHBoxLayout;

namespace desktop {
class DesktopHandOff;
}

namespace web {

class SavedDownload;

// The bar beneath the page shown that shows a window's downloads: for each its
// file name and progress, then "Open" and "Show in folder" once it is saved
// (handed to the desktop as file:// addresses; no "Open" for a program,
// library, script or desktop entry), or that it failed and why. Hidden
// until a download starts; its close button hides it again.
class DownloadBar : public QWidget {
    Q_OBJECT
public:
    DownloadBar(QWidget *parent, desktop::DesktopHandOff &handOff);

    void add(SavedDownload *download);
    // A download that was refused, and why: TEXT.
    void addRefusal(const QString &text);

private:
    void addItem(QWidget *item);

    desktop::DesktopHandOff &handOff_;
    QHBoxLayout *items_;
};

} // namespace web
