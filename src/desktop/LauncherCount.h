#pragma once

#include <QString>

namespace desktop {

// A count on the program's launcher (its dock or task-manager entry), sent
// as com.canonical.Unity.LauncherEntry's Update signal on the session bus,
// which KDE's task manager, Dash to Dock and elementary's dock show. A
// signal waits for no one; without a session bus nothing is sent.
class LauncherCount {
public:
    // For the desktop entry DESKTOP_ENTRY (its id, without ".desktop").
    explicit LauncherCount(QString desktopEntry);

    // Shows COUNT on the launcher; 0 takes the count away.
    void show(int count);
    int shown() const { return shown_; }

private:
    QString applicationUri_;
    int shown_ = 0;
};

} // namespace desktop
