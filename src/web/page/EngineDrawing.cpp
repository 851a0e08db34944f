#include "EngineDrawing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QString>

namespace web {
namespace {

// The renderer string of the context Qt shares among its windows, which the
// application makes at its start for the web engine; empty without one.
QString sharedContextRenderer()
{
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return {};
    const auto *renderer = reinterpret_cast<const char *>(shared->functions()->glGetString(GL_RENDERER));
    QString text = renderer ? QString::fromLatin1(renderer) : QString();
    shared->doneCurrent();
    return text;
}

} // namespace

bool namesSoftwareRasterizer(QStringView renderer)
{
    for (const char *name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.contains(QLatin1StringView(name), Qt::CaseInsensitive))
            return true;
    return false;
}

void chooseEngineDrawing()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    if (namesSoftwareRasterizer(sharedContextRenderer()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace web
