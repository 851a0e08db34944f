#pragma once

#include <QString>
#include <QUrl>

namespace web {

// The zoom factor the user chose for each site (origin: scheme, host and
// port), kept from run to run in the program's own settings file under its
// configuration folder (QStandardPaths::AppConfigLocation). A site the user
// never zoomed, or reset with Ctrl+0, has no entry and shows at 100 %.
class ZoomMemory {
public:
    double factorFor(const QUrl &page) const;
    void remember(const QUrl &page, double factor);

    // The settings file.
    static QString settingsPath();
};

} // namespace web
