#include "DownloadLimits.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <sys/statvfs.h>

namespace web {
namespace {

constexpr qint64 largestReserve = qint64(1) << 30;

} // namespace

qint64 downloadReserve(qint64 totalBytes) { return std::min(largestReserve, std::max<qint64>(totalBytes, 0) / 20); }

bool statedSizeFits(const FolderSpace &space, qint64 statedBytes)
{
    if (statedBytes <= 0)
        return true;
    return space.available - downloadReserve(space.total) >= statedBytes;
}

bool wouldFallBelowReserve(const FolderSpace &space, qint64 bytesBeforeNextCheck)
{
    return space.available - std::max<qint64>(bytesBeforeNextCheck, 0) < downloadReserve(space.total);
}

FolderSpace folderSpace(const QString &folder)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    const auto unit = qint64(info.f_frsize ? info.f_frsize : info.f_bsize);
    return {qint64(info.f_blocks) * unit, qint64(info.f_bavail) * unit};
}

} // namespace web
