#include "ErrorBox.h"

#include "desktop/MessageBox.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <exception>

namespace widgets {

QString withFinalStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString &message)
{
    desktop::MessageBox::error(QCoreApplication::applicationName(), withFinalStop(message));
}

void reportingErrors(const std::function<void()> &action)
{
    try {
        action();
    } catch (const core::Error &e) {
        showErrorBox(e.message());
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown exception"));
    }
}

} // namespace widgets
