#include "PhotographFrameFile.h"

#include <QList>

namespace copywindow {

namespace {

// Far more than one line of three numbers takes; a longer file is not one.
constexpr qsizetype kMaxFrameFileBytes = 256;

} // namespace

QByteArray photographFrameFile(const CropFrame &frame)
{
    const QRectF r = frame.rect();
    return QByteArray::number(r.x(), 'f', 3) + ' ' + QByteArray::number(r.y(), 'f', 3) + ' ' +
           QByteArray::number(r.width(), 'f', 3) + '\n';
}

std::optional<CropFrame> keptPhotographFrame(const QByteArray &bytes, QSize picture, QSize shape)
{
    if (bytes.size() > kMaxFrameFileBytes || picture.isEmpty() || shape.isEmpty())
        return std::nullopt;
    const QList<QByteArray> fields = bytes.simplified().split(' ');
    if (fields.size() != 3)
        return std::nullopt;
    qreal numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = fields[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    CropFrame frame(picture, shape);
    if (!frame.place({numbers[0], numbers[1]}, numbers[2]))
        return std::nullopt;
    return frame;
}

} // namespace copywindow
