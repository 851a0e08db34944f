#include "PackageBranding.h"

#include "ExecutableBranding.h"
#include "ContentChecks.h"
#include "ContentInputs.h"
#include "InputFile.h"
#include "OutputFile.h"
#include "OutputPath.h"
#include "TerminalText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

const QString kExecutable = QStringLiteral("usr/bin/zentravo");

// The compression of the package's data member ("data.tar.xz" gives xz), read
// from the ar archive's member headers. Throws when the file is no package.
QString dataCompression(const InputFile &package, const QString &path)
{
    const auto bytes = package.bytes();
    const auto notAPackage = [&] {
        return BrandFailure(QStringLiteral("%1 is not a Debian package; give the zentravo .deb file with --deb")
                                .arg(path));
    };
    constexpr std::size_t kMagic = 8, kHeader = 60;
    if (bytes.size() < kMagic || std::memcmp(bytes.data(), "!<arch>\n", kMagic) != 0)
        throw notAPackage();
    std::size_t at = kMagic;
    while (bytes.size() - at >= kHeader) {
        const auto header = bytes.subspan(at, kHeader);
        const QString name = QString::fromLatin1(reinterpret_cast<const char *>(header.data()), 16).trimmed();
        bool ok = false;
        const qulonglong size =
            QByteArray(reinterpret_cast<const char *>(header.data()) + 48, 10).trimmed().toULongLong(&ok);
        if (!ok || size > bytes.size() - at - kHeader)
            throw notAPackage();
        if (name.startsWith(QLatin1String("data.tar"))) {
            const QString suffix = name.mid(8).remove(QLatin1Char('/'));
            static const QList<std::pair<QString, QString>> kinds = {
                {QString(), QStringLiteral("none")},          {QStringLiteral(".gz"), QStringLiteral("gzip")},
                {QStringLiteral(".xz"), QStringLiteral("xz")}, {QStringLiteral(".zst"), QStringLiteral("zstd")},
                {QStringLiteral(".bz2"), QStringLiteral("bzip2")}, {QStringLiteral(".lzma"), QStringLiteral("lzma")}};
            for (const auto &[ending, kind] : kinds)
                if (suffix == ending)
                    return kind;
            throw BrandFailure(QStringLiteral("%1 has its files in %2, a compression dpkg-deb does not build")
                                   .arg(path, terminalText(name)));
        }
        at += kHeader + size + (size & 1);
    }
    throw notAPackage();
}

// Runs dpkg-deb with these arguments (no shell); throws with its message
// when it fails.
void dpkgDeb(const QStringList &arguments, const QString &failure)
{
    QProcess p;
    p.setProgram(QStringLiteral("dpkg-deb"));
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1))
        throw BrandFailure(QStringLiteral("cannot run dpkg-deb (%1); install the dpkg package").arg(p.errorString()));
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw BrandFailure(failure.arg(terminalText(QString::fromLocal8Bit(p.readAllStandardError()).trimmed())));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BrandFailure(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw BrandFailure(QStringLiteral("cannot write %1: %2; free some space in the temporary folder")
                               .arg(path, f.errorString()));
}

QByteArray md5Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        throw BrandFailure(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return hash.result().toHex();
}

// The control file with the new version and installed size; every other
// field as it was.
QByteArray newControl(const QByteArray &control, const QString &package, const QByteArray &email,
                      qint64 sizeBefore, qint64 sizeAfter)
{
    QList<QByteArray> lines = control.split('\n');
    bool versioned = false, named = false;
    for (QByteArray &line : lines) {
        if (line.startsWith("Package:")) {
            named = line.mid(8).trimmed() == "zentravo";
        } else if (line.startsWith("Version:")) {
            line = "Version: " + brandedVersion(QString::fromUtf8(line.mid(8).trimmed()), email).toUtf8();
            versioned = true;
        } else if (line.startsWith("Installed-Size:")) {
            const auto kib = [](qint64 bytes) { return (bytes + 1023) / 1024; };
            const qint64 size = line.mid(15).trimmed().toLongLong() + kib(sizeAfter) - kib(sizeBefore);
            line = "Installed-Size: " + QByteArray::number(std::max<qint64>(size, 1));
        }
    }
    if (!named || !versioned)
        throw BrandFailure(QStringLiteral("%1 is not the zentravo package (its control data names another package "
                                          "or no version); give the zentravo .deb file with --deb")
                               .arg(package));
    return lines.join('\n');
}

// md5sums with the executable's line made anew.
QByteArray newMd5sums(const QByteArray &md5sums, const QByteArray &executableMd5)
{
    QList<QByteArray> lines = md5sums.split('\n');
    bool found = false;
    for (QByteArray &line : lines)
        if (line.endsWith("  " + kExecutable.toUtf8())) {
            line = executableMd5 + "  " + kExecutable.toUtf8();
            found = true;
        }
    if (!found) {
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        lines << executableMd5 + "  " + kExecutable.toUtf8() << QByteArray();
    }
    return lines.join('\n');
}

} // namespace

QString brandedVersion(const QString &version, const QByteArray &emailFile)
{
    const QString address = QString::fromUtf8(emailFile).trimmed();
    QString local = address.left(address.indexOf(QLatin1Char('@')));
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Za-z0-9.]+"));
    local.replace(notAllowed, QStringLiteral("."));
    static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
    local.replace(dots, QStringLiteral("."));
    while (local.startsWith(QLatin1Char('.')))
        local.remove(0, 1);
    while (local.endsWith(QLatin1Char('.')))
        local.chop(1);
    if (local.isEmpty())
        local = QStringLiteral("branded");
    return version + QLatin1Char('+') + local.left(64);
}

int brandPackage(const BrandOptions &o)
{
    checkOutputPath(o.input, o.output, QStringLiteral("package"));
    {
        // Every input is checked before the package is unpacked.
        const ContentInputs content(o);
    }
    QString compression;
    {
        const InputFile package(o.input, QStringLiteral("package"), QStringLiteral("--deb"));
        compression = dataCompression(package, o.input);
    }

    // A private folder (mode 0700), removed with everything in it however
    // this function ends.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("zentravo-brand.XXXXXX")));
    if (!work.isValid())
        throw BrandFailure(QStringLiteral("cannot make a temporary folder: %1; set TMPDIR to a writable folder")
                               .arg(work.errorString()));
    const QString root = work.filePath(QStringLiteral("root"));
    dpkgDeb({QStringLiteral("--raw-extract"), o.input, root},
            QStringLiteral("%1 is not a Debian package that dpkg-deb can unpack (%2)").arg(o.input, QStringLiteral("%1")));

    const QByteArray control = readAll(root + QStringLiteral("/DEBIAN/control"));
    const QString executable = QDir(root).filePath(kExecutable);
    struct stat info {};
    if (::lstat(QFile::encodeName(executable).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        throw BrandFailure(QStringLiteral("%1 holds no zentravo executable (/%2); give the zentravo .deb file with "
                                          "--deb")
                               .arg(o.input, kExecutable));
    const qint64 sizeBefore = info.st_size;

    BrandOptions inner = o;
    inner.mode = BrandOptions::Mode::Brand;
    inner.package.clear();
    inner.input = executable;
    inner.output = work.filePath(QStringLiteral("zentravo"));
    try {
        if (brandExecutable(inner) != 0)
            throw BrandFailure(QStringLiteral("cannot brand the executable of %1").arg(o.input));
    } catch (const BrandFailure &e) {
        // Messages name the unpacked file; the user knows the package.
        throw BrandFailure(QString::fromUtf8(e.what()).replace(executable, o.input + QStringLiteral(":/") + kExecutable),
                           e.exitCode());
    }
    if (::rename(QFile::encodeName(inner.output).constData(), QFile::encodeName(executable).constData()) != 0)
        throw BrandFailure(QStringLiteral("cannot replace the unpacked executable: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const qint64 sizeAfter = QFileInfo(executable).size();

    QByteArray email = readAll(o.email);
    writeAll(root + QStringLiteral("/DEBIAN/control"), newControl(control, o.input, email, sizeBefore, sizeAfter));
    const QString md5sums = root + QStringLiteral("/DEBIAN/md5sums");
    if (QFileInfo::exists(md5sums))
        writeAll(md5sums, newMd5sums(readAll(md5sums), md5Of(executable)));

    // dpkg-deb writes the package into the output's temporary file in
    // place; commit() syncs it and renames it onto the output.
    OutputFile out(o.output);
    if (!out.open())
        throw BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path").arg(o.output, out.errorString()));
    dpkgDeb({QStringLiteral("--root-owner-group"), QStringLiteral("-Z") + compression, QStringLiteral("--build"), root,
             out.temporaryPath()},
            QStringLiteral("dpkg-deb could not build the new package (%1)"));
    struct stat written {};
    if (::fstat(out.handle(), &written) != 0 || written.st_size == 0)
        throw BrandFailure(QStringLiteral("dpkg-deb did not write %1").arg(out.temporaryPath()));
    if (!out.commit())
        throw BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path or free some space")
                               .arg(o.output, out.errorString()));
    return 0;
}
