#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace desktop {

// The program's icon in the desktop's tray, where the desktop has one (a
// StatusNotifierItem host on the session bus, or an XEmbed tray on X11);
// elsewhere nothing at all. Its tooltip is the program's title; it carries
// a count, drawn on the icon, of what the user has not seen; a click on it
// asks for the window, and its menu offers the window and Exit. It leaves
// the window's own close alone: the program still ends with its window.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // The texts of the menu's two entries.
    struct MenuTexts {
        QString showWindow;
        QString exit;
    };

    // An icon of ICON titled TITLE, shown at once where the desktop has a tray.
    TrayIcon(const QString &title, const QIcon &icon, const MenuTexts &menuTexts, QObject *parent = nullptr);
    ~TrayIcon() override;

    // Shows COUNT on the icon; 0 takes the count away.
    void showCount(int count);

signals:
    // A click on the icon, or its menu's first entry.
    void windowRequested();
    // The menu's Exit.
    void exitRequested();

private:
    QIcon icon_;
    int shownCount_ = 0;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
};

} // namespace desktop
