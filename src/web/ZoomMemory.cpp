#include "ZoomMemory.h"

#include "ZoomSteps.h"

#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace web {
namespace {

// The settings key of PAGE's origin; empty for a page without one (about:,
// data:), whose zoom is not kept.
QString originKey(const QUrl &page)
{
    const QString scheme = page.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || page.host().isEmpty())
        return {};
    const int port = page.port(scheme == QLatin1String("https") ? 443 : 80);
    const QString origin = QStringLiteral("%1://%2:%3").arg(scheme, page.host().toLower()).arg(port);
    // "/" separates groups in QSettings: the origin goes in as one encoded word.
    return QStringLiteral("zoom/") + QString::fromLatin1(QUrl::toPercentEncoding(origin));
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
    bool ok = false;
    const double factor = QSettings(settingsPath(), QSettings::IniFormat).value(key).toDouble(&ok);
    // The file is the user's to edit: anything outside the engine's range
    // is ignored.
    return ok && std::isfinite(factor) && factor >= 0.25 && factor <= 5.0 ? factor : defaultZoomFactor;
}

void ZoomMemory::remember(const QUrl &page, double factor)
{
    const QString key = originKey(page);
    if (key.isEmpty())
        return;
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (std::abs(factor - defaultZoomFactor) < 0.001)
        settings.remove(key);
    else
        settings.setValue(key, factor);
}

} // namespace web
