#pragma once

#include <QStringView>

namespace web {

// True when RENDERER, the renderer string of an OpenGL driver, names one that
// rasterises on the processor: Mesa's llvmpipe, softpipe or swrast ("Software
// Rasterizer").
bool namesSoftwareRasterizer(QStringView renderer);

// How the site's views draw. Where the display's OpenGL draws on the
// processor, they draw through Qt Quick's software back end and the engine
// composites in software: drawing a page once into memory costs less there
// than the same page through a software OpenGL, which compiles its shaders
// for the first frames and composites the whole window on every frame. On a
// display with a GPU nothing changes, nor where the user chose a back end
// through Qt's own QT_QUICK_BACKEND or QSG_RHI_BACKEND.
//
// The choice is made in two steps around the application's making:
// - chooseBeforeApplication(): a machine with no graphics device a driver
//   could use (no /dev/dri, no NVIDIA, Mali or Vivante device) can only have
//   a software OpenGL. Software is chosen at once, and the application
//   loads no OpenGL driver: it makes no context for the engine to share,
//   and on X11 no trial context either (keepsOpenGlOutOfXcb()).
// - chooseWithApplication(), once the application exists and before the
//   first view is made: where a device is there, the renderer string of the
//   context the application shares decides (a display without access to
//   the GPU, such as Xvfb, draws in software on any machine).
class EngineDrawing {
public:
    static EngineDrawing chooseBeforeApplication();
    void chooseWithApplication();

    // Whether the application is to be made with OpenGL kept out of Qt's
    // X11 platform: its maker then sets kXcbOpenGlVariable to "none" (the
    // user had not set it).
    bool keepsOpenGlOutOfXcb() const { return keepOpenGlOutOfXcb_; }
    static constexpr char kXcbOpenGlVariable[] = "QT_XCB_GL_INTEGRATION";

private:
    bool keepOpenGlOutOfXcb_ = false;
};

} // namespace web
