#pragma once

#include "core/Error.h"

#include <QString>

namespace core {

// The process's current directory: a full path, no trailing "/" but at the root.
QString currentDirectory();

// The path through which this process opens the file an open descriptor
// refers to, whatever became of its name: /proc/self/fd/N.
QString descriptorPath(int descriptor);

// The system's text for an error code, without trailing blanks, control
// characters and periods.
QString systemErrorText(int error);

} // namespace core
