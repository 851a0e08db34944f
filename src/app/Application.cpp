#include "Application.h"

#include "desktop/SessionBus.h"
#include "web/page/EngineArguments.h"
#include "web/page/EngineDrawing.h"
#include "web/page/SpellingDictionaries.h"
#include "web/recovery/OwnPages.h"

namespace app {

Application::Application(int argc, char **argv, bool (*prefersDark)())
{
    // Before anything can ask for a session bus.
    sessionBus_ = desktop::keepSessionBusFromStarting(ownEnvironment_);
    arguments_ = web::engineArguments(argc, argv, sessionBus_ && prefersDark(), &engineSwitchesPassed_);
    count_ = int(arguments_.size()) - 1;
    web::registerOwnPageScheme();
    web::pointEngineAtDictionaries(ownEnvironment_);
    // Where the web views draw through Qt Quick over OpenGL, Qt would keep
    // the compiled shader programs under the user's cache folder: a handful
    // of small shaders, cheaper to compile at each start than a folder the
    // program leaves behind.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    web::EngineDrawing drawing = web::EngineDrawing::chooseBeforeApplication();
    if (drawing.keepsOpenGlOutOfXcb())
        ownEnvironment_.set(web::EngineDrawing::kXcbOpenGlVariable, "none");
    application_ = std::make_unique<QApplication>(count_, arguments_.data());
    drawing.chooseWithApplication();
}

Application::~Application() = default;

QProcessEnvironment Application::forRestart() const
{
    QProcessEnvironment environment = ownEnvironment_.forChildren();
    if (!engineSwitchesPassed_.isEmpty())
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                           QString::fromLatin1(engineSwitchesPassed_.join(' ')));
    return environment;
}

} // namespace app
