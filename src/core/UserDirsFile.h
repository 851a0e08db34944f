#pragma once

#include <QByteArrayView>
#include <QString>

namespace core {

// The desktop's list of the user's folders, user-dirs.dirs in
// $XDG_CONFIG_HOME (lines such as XDG_DOWNLOAD_DIR="$HOME/Downloads"). The
// file is the user's: it is read the way the program reads its own settings
// file (RegularFile), opened without waiting and read only when it is a
// regular file. A FIFO of that name would hold its reader until a writer
// comes, a device feed it for ever.
QString userDirsFilePath();

// The download folder CONTENT (the file's text) names for the user whose
// home folder is HOME: the last XDG_DOWNLOAD_DIR line's value, its quotes
// and backslash escapes removed and a leading $HOME replaced. Empty when no
// line names an absolute folder.
QString downloadFolderNamedIn(QByteArrayView content, const QString &home);

// The user's download folder: the one user-dirs.dirs names when it is a
// regular file that names one, else "Downloads" in the home folder.
QString userDownloadFolder();

} // namespace core
