#pragma once

#include "core/MappedFile.h"

#include <QString>

namespace copywindow {

// A file the distributor chose, mapped read-only; a folder, FIFO or device
// is refused (Refusal) before it is opened, as a link to one is.
core::MappedFile chosenFile(const QString &path);

} // namespace copywindow
