#pragma once

#include <QString>
#include <QStringList>

namespace web {

// The web profile's folder holds the engine's files (its cookies, history,
// favicons and visited links databases and their journals, local storage,
// ...), which the engine opens and writes through whatever lies under
// their names. Before the engine opens the profile, every entry in FOLDER
// and its folders that is not a plain file or folder of the program's own
// is set aside: a symbolic link (to a file or a folder), a FIFO, a device,
// a socket, a file with another name elsewhere (a hard link). It is
// renamed beside itself, "NAME.set-aside" (numbered when that is taken):
// never followed, opened or deleted. An entry set aside before, and the
// single-instance lock (SingleInstance's, which holds it open), stay as
// they are. Returns the paths within FOLDER of the entries set aside now.
QStringList setAsideStrayProfileEntries(const QString &folder);

} // namespace web
