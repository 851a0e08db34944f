/*
 * Turns whatever a handler throws into one text for Application::handleException, then returns
 * normally, so a caller such as Form::closeEvent carries on with its next step.
 */
#include "Guard.h"

#include "Application.h"
#include "core/Error.h"

#include <exception>

namespace platform {

void guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const core::Error &e) {
        Application::handleException(e.message());
    } catch (const std::exception &e) {
        Application::handleException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Application::handleException(QStringLiteral("Unknown exception"));
    }
}

} // namespace platform
