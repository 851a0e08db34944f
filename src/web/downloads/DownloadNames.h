#pragma once

#include <QString>

namespace web {

// The file name a download is saved under, from the name the server or the
// address suggests (outside input): only its last path part, with control
// characters dropped and no leading dots (no hidden file, no "..");
// "download" when nothing is left.
QString safeDownloadFileName(const QString &suggested);

// NAME in FOLDER made unique as browsers do: "guide.pdf", then
// "guide (1).pdf", "guide (2).pdf", ... the first that no file (or link, or
// folder) in FOLDER has. The number goes before the extension, and before
// ".tar.gz" and the like as a whole. Empty, with errno set, when the names
// in FOLDER cannot be looked at (it is a FIFO or a file, cannot be searched,
// is a loop of links): nothing is found free there.
QString uniqueFilePath(const QString &folder, const QString &name);

// Renames FROM to TO unless something is already named TO; never replaces
// a file. False, with errno set, when it did not rename.
bool renameWithoutReplacing(const QString &from, const QString &to);

} // namespace web
