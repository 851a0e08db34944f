#include "KeptInputs.h"

#include "UprightPhotograph.h"

#include "brand/OutputFile.h"
#include "core/Bytes.h"
#include "core/FileNameEncoding.h"
#include "core/MappedFile.h"
#include "core/TextFromResource.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace copywindow {

KeptInputs::KeptInputs(QString folder) : folder_(std::move(folder)) {}

QString KeptInputs::path(const char *name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }

bool KeptInputs::has(const char *name) const
{
    struct stat info {};
    return ::lstat(core::encodeFileName(path(name)).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void KeptInputs::remove(const char *name) const { ::unlink(core::encodeFileName(path(name)).constData()); }

qint64 KeptInputs::largestSize(const char *name)
{
    const QLatin1String n(name);
    if (n == QLatin1String(kLetter))
        // Every character of the letter's capacity as three bytes of UTF-8.
        return 3 * core::kTextCapacity;
    if (n == QLatin1String(kEmail))
        return 1024;
    if (n == QLatin1String(kFrame))
        return 4096;
    if (n == QLatin1String(kRecording))
        return 64 << 20;  // the rule of --recording
    if (n == QLatin1String(kPhotograph))
        return 16 << 20;
    // The photograph as it was chosen.
    return kMaxPhotographBytes;
}

std::optional<QByteArray> KeptInputs::read(const char *name) const
{
    if (!has(name))
        return std::nullopt;
    try {
        // Mapped, not read: a damaged file of any size is refused by its
        // size before any of it is read.
        const core::MappedFile file(path(name));
        const auto bytes = file.bytes();
        if (qint64(bytes.size()) > largestSize(name))
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    } catch (const core::FileReadError &) {
        return std::nullopt;
    }
}

QString KeptInputs::write(const char *name, const QByteArray &bytes) const
{
    if (!QDir().mkpath(folder_))
        return QStringLiteral("cannot make the folder %1").arg(folder_);
    brand::OutputFile out(path(name));
    if (!out.open() || !out.write(core::bytesOf(bytes)) || !out.commit())
        return out.errorString();
    return {};
}

} // namespace copywindow
