#pragma once

#include <QObject>

class QDBusMessage;

namespace desktop {

// Whether the desktop prefers dark colours, by the XDG desktop portal's
// Settings (org.freedesktop.appearance color-scheme: 1 is dark). No portal,
// no session bus, no answer within a moment, or any other value is light.
// Asked once, at start, before the application object exists, on a
// connection of its own that it closes: the web engine's switches depend
// on it.
bool desktopPrefersDark();

// Changes of the desktop's colour scheme while the program runs: the
// portal's SettingChanged for org.freedesktop.appearance color-scheme, and
// Qt's own word on the scheme (QStyleHints, from the desktop's theme,
// where it has one). Each change is told once.
class ColorSchemeWatch : public QObject {
    Q_OBJECT
public:
    // Starts from DARK, the scheme the program started with.
    explicit ColorSchemeWatch(bool dark, QObject *parent = nullptr);

signals:
    // The desktop now prefers dark colours (DARK) or light ones.
    void changed(bool dark);

private slots:
    // The portal's SettingChanged: a namespace, a key and its new value.
    void onSettingChanged(const QDBusMessage &message);

private:
    void tell(bool dark);

    bool dark_;
};

} // namespace desktop
