#include "OutputPath.h"

#include "BrandFailure.h"
#include "TerminalText.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

namespace {

// The folder a file name lies in, as a full path; made from the name alone
// (no QFileInfo, which takes the current directory's name through
// QFile::decodeName and would lose its bytes that are not UTF-8).
QString absoluteFolderOf(const QString &path)
{
    QString full = path;
    if (!QDir::isAbsolutePath(path))
        try {
            full = core::currentDirectory() + QLatin1Char('/') + path;
        } catch (const core::Error &e) {
            throw BrandFailure(e.message());
        }
    // "dir/" names no file in "dir": the folder is dir itself.
    if (full.endsWith(QLatin1Char('/')))
        return QDir::cleanPath(full);
    full = QDir::cleanPath(full);
    const qsizetype slash = full.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : full.left(slash);
}

} // namespace

// Refuses an output that would replace the input or could not be written,
// before any input is read.
void checkOutputPath(const QString &input, const QString &output, const QString &what)
{
    const QByteArray inputName = core::encodeFileName(input), outputName = core::encodeFileName(output);
    const QString shownInput = terminalText(input), shownOutput = terminalText(output);
    struct stat in {}, out {};
    if (::stat(inputName.constData(), &in) != 0)
        throw BrandFailure(QStringLiteral("cannot read the %1 %2: %3").arg(what, shownInput, core::systemErrorText(errno)));
    if (!S_ISREG(in.st_mode))
        throw BrandFailure(QStringLiteral("the %1 %2 is not a regular file").arg(what, shownInput));
    // stat follows symbolic links: a link to the input is the input.
    if (::stat(outputName.constData(), &out) == 0) {
        if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
            throw BrandFailure(QStringLiteral("the output %1 is the input %2 %3; give the new copy another "
                                              "name with -o")
                                   .arg(shownOutput, what, shownInput));
        if (S_ISDIR(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 is a folder; give a file name with -o, such as %2")
                                   .arg(shownOutput, terminalText(QDir(output).filePath(QLatin1String(what == QLatin1String("package") ? "zentravo-copy.deb" : "zentravo-copy")))));
    }
    // An output that is a symbolic link, dangling or not, is refused: writing
    // through it would replace or create whatever file it names.
    if (::lstat(outputName.constData(), &out) == 0) {
        if (S_ISLNK(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 is a symbolic link; give the path of a new file, not a "
                                              "link, with -o")
                                   .arg(shownOutput));
        if (!S_ISREG(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 exists and is not a regular file; give another name "
                                              "with -o")
                                   .arg(shownOutput));
    }
    const QString folder = absoluteFolderOf(output);
    const QByteArray folderName = core::encodeFileName(folder);
    const QString shownFolder = terminalText(folder);
    struct stat dir {};
    if (::stat(folderName.constData(), &dir) != 0)
        throw BrandFailure(QStringLiteral("the output folder %1 cannot be used: %2; create it first or choose "
                                          "another output path")
                               .arg(shownFolder, core::systemErrorText(errno)));
    if (!S_ISDIR(dir.st_mode))
        throw BrandFailure(QStringLiteral("the output folder %1 is not a folder; choose another output path")
                               .arg(shownFolder));
    // access() also reports a read-only file system, for root as well.
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        throw BrandFailure(QStringLiteral("the output folder %1 is not writable (%2); choose another output path "
                                          "or make the folder writable")
                               .arg(shownFolder, core::systemErrorText(errno)));
}

} // namespace brand
