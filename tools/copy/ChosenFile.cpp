#include "ChosenFile.h"

#include "Refusal.h"
#include "brand/InputFile.h"

namespace copywindow {

core::MappedFile chosenFile(const QString &path)
{
    // The tool's own check, told in the window's words.
    try {
        return brand::mapRegularFile(path);
    } catch (const brand::InputRefusal &e) {
        if (e.reason() == brand::InputRefusal::Reason::NotRegular)
            throw Refusal(QStringLiteral("%1 is %2, not a file that can be used.").arg(path, e.detail()));
        throw Refusal(QStringLiteral("Cannot read %1: %2.").arg(path, e.detail()));
    } catch (const core::FileReadError &e) {
        throw Refusal(e.message() + QLatin1Char('.'));
    }
}

} // namespace copywindow
