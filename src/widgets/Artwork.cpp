#include "Artwork.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace widgets {

QPixmap renderArtwork(const QString &name, QSize size, qreal devicePixelRatio)
{
    const QString path = QStringLiteral(":/artwork/") + name;
    if (!name.endsWith(QLatin1String(".svg"))) {
        QPixmap pixmap(path);
        return pixmap;
    }
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

core::JpegImage artworkJpeg(const QString &name)
{
    QFile file(QStringLiteral(":/artwork/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return core::JpegImage::load(std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

} // namespace widgets
