# Precompiled headers: the Qt and standard headers most sources include are
# parsed once per layer instead of once per source. Each layer has one
# target that compiles its header; the other targets of the layer, built
# with the same flags and definitions, reuse it:
#
#   core     zentravo_core          Qt Core, the standard library (desktop,
#                                   zentravo-brand, the benchmark on core)
#   widgets  zentravo_widgets       + Qt Widgets (dialogs)
#   web      zentravo_web           + Qt WebEngine (windows, app, the executables)
#   tests    the first test         + GoogleTest, Qt Test (the unit and gui tests)
#
# A layer's header holds nothing of the layers above it, so a source that
# includes what its layer may not use still fails to compile. GCC uses a
# precompiled header only when the definitions it was made with are also
# defined for the source; -Winvalid-pch says when one was not used. The
# sound player and the tests' support library are built with GStreamer's
# -pthread (_REENTRANT), and the sample site's server with cpp-httplib's
# definitions: each of them parses its own headers.
#
# Off by default: measured on a fresh 2-core build with GCC 12, the headers
# (150 to 200 MB each, with debug information) cost each source more to load
# than they saved, and the whole build took longer. ccache, moreover, does not
# cache sources built with a precompiled header unless its sloppiness
# settings allow it.
option(ZENTRAVO_PRECOMPILED_HEADERS "Precompile the Qt and standard headers" OFF)
if(ZENTRAVO_PRECOMPILED_HEADERS)
  add_compile_options(-Winvalid-pch)
endif()

set(ZENTRAVO_PCH_CORE
  <algorithm> <array> <cstddef> <cstdint> <cstring> <functional> <memory> <optional> <span> <string>
  <string_view> <utility> <vector>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList>)
set(ZENTRAVO_PCH_WIDGETS ${ZENTRAVO_PCH_CORE}
  <QApplication> <QCoreApplication> <QEvent> <QFrame> <QHBoxLayout> <QIcon> <QKeyEvent> <QLabel> <QLineEdit>
  <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton> <QTimer> <QToolButton> <QUrl> <QVBoxLayout>
  <QWidget>)
set(ZENTRAVO_PCH_WEB ${ZENTRAVO_PCH_WIDGETS}
  <QPlainTextEdit> <QTabBar> <QWebEnginePage> <QWebEngineProfile> <QWebEngineSettings> <QWebEngineView>)
set(ZENTRAVO_PCH_TESTS ${ZENTRAVO_PCH_WEB}
  <gtest/gtest.h> <QSignalSpy> <QTemporaryDir> <QTest>)

# zentravo_precompile_headers(TARGET HEADER...): TARGET compiles its layer's header.
function(zentravo_precompile_headers target)
  if(ZENTRAVO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# zentravo_reuse_headers(TARGET LAYER_TARGET): TARGET uses the header LAYER_TARGET compiled.
function(zentravo_reuse_headers target layer)
  if(ZENTRAVO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${layer})
  endif()
endfunction()
