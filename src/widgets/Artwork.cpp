#include "Artwork.h"

#include "core/Bytes.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace widgets {

QPixmap renderArtwork(const QString &name, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/artwork/") + name);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

core::JpegImage artworkJpeg(const QString &name)
{
    QFile file(QStringLiteral(":/artwork/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return core::JpegImage::load(core::bytesOf(file.readAll()));
}

} // namespace widgets
