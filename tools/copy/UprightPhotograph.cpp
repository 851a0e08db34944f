#include "UprightPhotograph.h"

#include "Refusal.h"
#include "brand/InputFile.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"
#include "core/MappedFile.h"

#include <QBuffer>
#include <QImageReader>
#include <cerrno>
#include <sys/stat.h>

namespace copywindow {

QImage uprightPhotograph(std::span<const std::byte> bytes)
{
    if (bytes.empty())
        throw Refusal(QStringLiteral("The photograph's file is empty."));
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png")
        throw Refusal(QStringLiteral("The photograph is not a JPEG or PNG picture; save it as JPEG or PNG."));
    const QSize size = reader.size();
    if (!size.isValid())
        throw Refusal(QStringLiteral("The photograph's size cannot be read: %1.").arg(reader.errorString()));
    if (qint64(size.width()) * size.height() > kMaxPhotographPixels)
        throw Refusal(QStringLiteral("The photograph is %1 × %2 pixels, more than the %3 million pixels a photograph "
                                     "may have; save a smaller copy of it.")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(kMaxPhotographPixels / 1'000'000));
    QImage image = reader.read();
    if (image.isNull())
        throw Refusal(QStringLiteral("The photograph cannot be decoded: %1.").arg(reader.errorString()));
    return image;
}

QImage uprightPhotograph(const QString &path)
{
    // Looked at before it is opened: opening a device may act on it.
    struct stat info {};
    if (::stat(core::encodeFileName(path).constData(), &info) != 0)
        throw Refusal(QStringLiteral("Cannot read %1: %2.").arg(path, core::systemErrorText(errno)));
    if (!S_ISREG(info.st_mode))
        throw Refusal(
            QStringLiteral("%1 is %2, not a picture file.").arg(path, brand::fileKind(info.st_mode)));
    try {
        const core::MappedFile file(path);
        return uprightPhotograph(file.bytes());
    } catch (const core::FileReadError &e) {
        throw Refusal(e.message() + QLatin1Char('.'));
    }
}

} // namespace copywindow
