#pragma once

#include <QString>

namespace brand {

// Refuses, with a BrandFailure that says what to fix, an output path that
// would replace the input (`what` names it: "executable", "package"), is a
// symbolic link, a folder or another kind of file, or lies in a folder that
// is missing or not writable; before any input is read.
void checkOutputPath(const QString &input, const QString &output, const QString &what);

} // namespace brand
