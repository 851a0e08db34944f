#pragma once

#include "core/Error.h"

#include <QString>

namespace core {

// The process's current directory: a full path, no trailing "/" but at the root.
QString currentDirectory();

// The path through which this process opens the file an open descriptor
// refers to, whatever became of its name: /proc/self/fd/N.
QString descriptorPath(int descriptor);

// Whether PATH names the very file DESCRIPTOR holds open: the same device
// and inode. A symbolic link at PATH is followed with Links::Follow, and
// is otherwise a name of its own, which never names an open file.
enum class Links { Follow, AreNames };
bool namesOpenFile(const QString &path, int descriptor, Links links);

// The system's text for an error code, without trailing blanks, control
// characters and periods.
QString systemErrorText(int error);

} // namespace core
