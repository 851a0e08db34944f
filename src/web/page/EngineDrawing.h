#pragma once

#include <QStringView>

namespace web {

// True when RENDERER, the renderer string of an OpenGL driver, names one that
// rasterises on the processor: Mesa's llvmpipe, softpipe or swrast ("Software
// Rasterizer").
bool namesSoftwareRasterizer(QStringView renderer);

// Where the display's OpenGL draws on the processor, the site's views draw
// through Qt Quick's software back end and the engine composites in
// software: drawing a page once into memory costs less there than the same
// page through a software OpenGL, which compiles its shaders for the first
// frames and composites the whole window on every frame. On a display with
// a GPU nothing changes, nor where the user chose a back end through Qt's
// own QT_QUICK_BACKEND or QSG_RHI_BACKEND. Call once the application
// exists, before the first view is made.
void chooseEngineDrawing();

} // namespace web
