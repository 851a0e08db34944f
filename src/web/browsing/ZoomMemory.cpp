#include "ZoomMemory.h"

#include "ZoomSteps.h"
#include "core/Files.h"
#include "core/RegularFile.h"
#include "web/policy/SiteOrigins.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace web {
namespace {

// The settings key of PAGE's origin; empty for a page without one (about:,
// data:), whose zoom is not kept.
QString originKey(const QUrl &page)
{
    const Origin origin = originOf(page);
    if (!origin.isWeb())
        return {};
    // "/" separates groups in QSettings: the origin goes in as one encoded word.
    return QStringLiteral("zoom/") + QString::fromLatin1(QUrl::toPercentEncoding(origin.toString()));
}

// Whether PATH names nothing, a regular file (or a link to one) or
// anything else.
enum class FileKind { None, Regular, Other };
FileKind kindOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? FileKind::None : FileKind::Other;
    return S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Other;
}

// The value of KEY in the settings file at PATH, read only from a regular
// file; nothing for anything else.
QVariant readSetting(const QString &path, const QString &key)
{
    const core::RegularFile file(path);
    if (!file.isOpen())
        return {};
    return QSettings(core::descriptorPath(file.descriptor()), QSettings::IniFormat).value(key);
}

} // namespace

QString ZoomMemory::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

double ZoomMemory::factorFor(const QUrl &page) const
{
    const QString key = originKey(page);
    if (key.isEmpty())
        return defaultZoomFactor;
    if (const auto kept = keptForTheRun_.constFind(key); kept != keptForTheRun_.constEnd())
        return *kept;
    bool ok = false;
    const double factor = readSetting(settingsPath(), key).toDouble(&ok);
    // The file is the user's to edit: anything outside the engine's range
    // is ignored.
    return ok && std::isfinite(factor) && factor >= 0.25 && factor <= 5.0 ? factor : defaultZoomFactor;
}

bool ZoomMemory::remember(const QUrl &page, double factor)
{
    const QString key = originKey(page);
    if (key.isEmpty())
        return true;
    if (kindOf(settingsPath()) == FileKind::Other) {
        keptForTheRun_.insert(key, factor);
        return false;
    }
    keptForTheRun_.remove(key);
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (std::abs(factor - defaultZoomFactor) < 0.001)
        settings.remove(key);
    else
        settings.setValue(key, factor);
    return true;
}

} // namespace web
