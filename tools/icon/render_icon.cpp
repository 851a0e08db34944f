// zentravo-render-icon: renders an SVG into square PNG files, one for each
// size, for the desktop's icon theme. Used at build time only.
//
//   zentravo-render-icon SOURCE.svg SIZE OUTPUT.png [SIZE OUTPUT.png]...

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "zentravo-render-icon: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Painting needs no display: the build may run on a machine without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3 || args.size() % 2 != 1)
        return fail(QStringLiteral("usage: zentravo-render-icon SOURCE.svg SIZE OUTPUT.png [SIZE OUTPUT.png]..."));

    QSvgRenderer renderer(args.front());
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read %1 as SVG").arg(args.front()));

    for (qsizetype i = 1; i < args.size(); i += 2) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 1 || size > 4096)
            return fail(QStringLiteral("not a size in pixels: %1").arg(args[i]));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // A source that is not square keeps its proportions, centred.
            const QSizeF source = renderer.viewBoxF().size();
            const qreal scale = size / std::max(source.width(), source.height());
            const QSizeF drawn = source * scale;
            renderer.render(&painter, QRectF(QPointF((size - drawn.width()) / 2, (size - drawn.height()) / 2), drawn));
        }
        if (!image.save(args[i + 1], "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(args[i + 1]));
    }
    return 0;
}
