#include "OutputPath.h"

#include "BrandOptions.h"
#include "core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

// Refuses an output that would replace the input or could not be written,
// before any input is read.
void checkOutputPath(const QString &input, const QString &output, const QString &what)
{
    const QByteArray inputName = QFile::encodeName(input), outputName = QFile::encodeName(output);
    struct stat in {}, out {};
    if (::stat(inputName.constData(), &in) != 0)
        throw BrandFailure(QStringLiteral("cannot read the %1 %2: %3").arg(what, input, core::systemErrorText(errno)));
    if (!S_ISREG(in.st_mode))
        throw BrandFailure(QStringLiteral("the %1 %2 is not a regular file").arg(what, input));
    // stat follows symbolic links: a link to the input is the input.
    if (::stat(outputName.constData(), &out) == 0) {
        if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
            throw BrandFailure(QStringLiteral("the output %1 is the input %2 %3; give the new copy another "
                                              "name with -o")
                                   .arg(output, what, input));
        if (S_ISDIR(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 is a folder; give a file name with -o, such as %2")
                                   .arg(output, QDir(output).filePath(QLatin1String(what == QLatin1String("package") ? "zentravo-copy.deb" : "zentravo-copy"))));
    }
    // An output that is a symbolic link, dangling or not, is refused: writing
    // through it would replace or create whatever file it names.
    if (::lstat(outputName.constData(), &out) == 0) {
        if (S_ISLNK(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 is a symbolic link; give the path of a new file, not a "
                                              "link, with -o")
                                   .arg(output));
        if (!S_ISREG(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 exists and is not a regular file; give another name "
                                              "with -o")
                                   .arg(output));
    }
    const QString folder = QFileInfo(output).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat dir {};
    if (::stat(folderName.constData(), &dir) != 0)
        throw BrandFailure(QStringLiteral("the output folder %1 cannot be used: %2; create it first or choose "
                                          "another output path")
                               .arg(folder, core::systemErrorText(errno)));
    if (!S_ISDIR(dir.st_mode))
        throw BrandFailure(QStringLiteral("the output folder %1 is not a folder; choose another output path")
                               .arg(folder));
    // access() also reports a read-only file system, for root as well.
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        throw BrandFailure(QStringLiteral("the output folder %1 is not writable (%2); choose another output path "
                                          "or make the folder writable")
                               .arg(folder, core::systemErrorText(errno)));
}

} // namespace brand
