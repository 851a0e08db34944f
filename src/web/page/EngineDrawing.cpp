#include "EngineDrawing.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QString>


namespace web {
namespace {

bool backEndChosenByUser()
{
    return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

// The device files through which OpenGL drivers reach graphics hardware:
// the kernel's DRM devices, and the nodes of drivers outside it.
bool machineHasGraphicsDevice()
{
    for (const char *device : {"/dev/dri", "/dev/nvidiactl", "/dev/mali0", "/dev/galcore"})
        if (QFileInfo::exists(QLatin1StringView(device)))
            return true;
    return false;
}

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

void drawInSoftware()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace

bool namesSoftwareRasterizer(QStringView renderer)
{
    for (const char *name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.contains(QLatin1StringView(name), Qt::CaseInsensitive))
            return true;
    return false;
}

EngineDrawing EngineDrawing::chooseBeforeApplication()
{
    EngineDrawing drawing;
    if (backEndChosenByUser() || machineHasGraphicsDevice())
        return drawing;
    drawInSoftware();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    drawing.keepOpenGlOutOfXcb_ = !qEnvironmentVariableIsSet(kXcbOpenGlVariable);
    return drawing;
}

void EngineDrawing::chooseWithApplication()
{
    if (backEndChosenByUser() || QQuickWindow::graphicsApi() == QSGRendererInterface::Software)
        return;
    if (namesSoftwareRasterizer(sharedContextRenderer()))
        drawInSoftware();
}

} // namespace web
