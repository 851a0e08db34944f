#pragma once

#include <QtGlobal>

class QString;

namespace web {

// Room on the download folder's file system, in bytes.
struct FolderSpace {
    qint64 total = 0;
    qint64 available = 0;  // to the user, as statvfs() counts it
};

// The room a download always leaves free on the download folder's file
// system: 1 GiB, or 5 % of it on a smaller one.
qint64 downloadReserve(qint64 totalBytes);

// Whether a download whose server stated STATED_BYTES (0 or less: not
// stated) fits above the reserve. Checked before a byte is written.
bool statedSizeFits(const FolderSpace &space, qint64 statedBytes);

// Whether a running download must stop: writing BYTES_BEFORE_NEXT_CHECK
// more (what it wrote since the last check) would take the file system
// below the reserve.
bool wouldFallBelowReserve(const FolderSpace &space, qint64 bytesBeforeNextCheck);

// The room on the file system that holds FOLDER; nothing when it cannot be
// read.
FolderSpace folderSpace(const QString &folder);

} // namespace web
