#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace web {

// The zoom factor the user chose for each site (origin: scheme, host and
// port), kept from run to run in the program's own settings file under its
// configuration folder (QStandardPaths::AppConfigLocation). A site the user
// never zoomed, or reset with Ctrl+0, has no entry and shows at 100 %.
// The file is read only when it is a regular file, opened without
// blocking: a FIFO, folder or device of that name counts as no file, and
// the zoom is then kept for the run only.
class ZoomMemory {
public:
    double factorFor(const QUrl &page) const;
    // False when the settings file cannot keep it: it is kept for this run.
    bool remember(const QUrl &page, double factor);

    // The settings file.
    static QString settingsPath();

private:
    QHash<QString, double> keptForTheRun_;
};

} // namespace web
