#pragma once

#include <QString>

namespace app {

// The application title from the executable's path: the file name cut at its
// first ".", its first character in upper case and the others in lower case.
// "/opt/MAINPROG" gives "Mainprog", "my.setup" gives "My".
QString applicationTitleFromPath(const QString &executablePath);

} // namespace app
