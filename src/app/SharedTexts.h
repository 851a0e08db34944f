#pragma once

#include "BuiltInSettings.h"

#include <QString>

// The member site's base address: scheme and host, no path, no trailing "/".
// Every page address is this base followed directly by a path.
inline const QString SiteBaseAddress = QString::fromUtf8(kSiteBaseAddress);

// The process's current directory when the main window was created; the
// sound file lives there. Set once at start, never changed afterwards.
inline QString StartDirectory;
