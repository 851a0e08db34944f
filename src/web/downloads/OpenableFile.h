#pragma once

#include <QString>

class QMimeType;

namespace web {

// Whether a file of this type may be handed to the desktop to open: not a
// program, shared library, script, desktop entry or other thing the
// desktop would run rather than show.
bool isRunnableType(const QMimeType &type);

// Whether the downloaded file at PATH may be offered to "Open": neither its
// name, nor its content, nor SERVER_TYPE (the type the server sent) is a
// runnable type.
bool mayOfferOpen(const QString &path, const QString &serverType);

} // namespace web
