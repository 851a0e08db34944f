#include "ZoomMemory.h"

#include "ZoomSteps.h"
#include "core/Files.h"
#include "web/policy/SiteOrigins.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The value of KEY in the settings file at PATH, read through a descriptor
// opened without blocking and checked to be a regular file; nothing for
// anything else.
QVariant readSetting(const QString &path, const QString &key)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status {};
    QVariant value;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        value = QSettings(core::descriptorPath(descriptor), QSettings::IniFormat).value(key);
    ::close(descriptor);
    return value;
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
