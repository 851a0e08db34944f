#include "UprightPhotograph.h"

#include "ChosenFile.h"
#include "Refusal.h"
#include "core/MappedFile.h"

#include <QBuffer>
#include <QImageReader>

namespace copywindow {

QImage uprightPhotograph(std::span<const std::byte> bytes)
{
    if (bytes.empty())
        throw Refusal(QStringLiteral("The photograph's file is empty."));
    if (qint64(bytes.size()) > kMaxPhotographBytes)
        throw Refusal(QStringLiteral("The photograph's file is larger than %1 MB, more than a photograph needs; save "
                                     "a smaller copy of it as JPEG or PNG.")
                          .arg(kMaxPhotographBytes >> 20));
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
    // Every picture taken above must decode: Qt 6.4's readers allow 128 MiB
    // a picture, less than 60 million pixels take.
    constexpr int kDecodedMiB = int((kMaxPhotographPixels * 4 + (1 << 20) - 1) >> 20);
    if (const int limit = QImageReader::allocationLimit(); limit != 0 && limit < kDecodedMiB)
        QImageReader::setAllocationLimit(kDecodedMiB);
    QImage image = reader.read();
    if (image.isNull())
        throw Refusal(QStringLiteral("The photograph cannot be decoded: %1.").arg(reader.errorString()));
    // A picture of one bit or a palette a pixel keeps its colours when it is
    // scaled only as full colour.
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    return image;
}

QImage uprightPhotograph(const QString &path)
{
    const core::MappedFile file = chosenFile(path);
    return uprightPhotograph(file.bytes());
}

} // namespace copywindow
