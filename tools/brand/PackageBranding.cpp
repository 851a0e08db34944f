#include "PackageBranding.h"

#include "AppStreamRelease.h"
#include "AptRepository.h"
#include "ContentInputs.h"
#include "ExecutableBranding.h"
#include "GuardedProgram.h"
#include "InputFile.h"
#include "Interruption.h"
#include "OutputFile.h"
#include "OutputPath.h"
#include "PackageMembers.h"
#include "SigningKey.h"
#include "TemporaryFolder.h"
#include "TerminalText.h"
#include "UnpackedPackage.h"
#include "UpdateChannel.h"
#include "core/Bytes.h"
#include "core/ContentNames.h"
#include "core/FileNameEncoding.h"
#include "core/FileReplacement.h"
#include "core/Files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace brand {

using core::bytesOf;

namespace {

const QString kExecutable = QStringLiteral("usr/bin/zentravo");

// The compression of the package's data member ("data.tar.xz" gives xz), read
// from the ar archive's member headers. Throws when the file is no package.
QString dataCompression(const core::MappedFile &package, const QString &path)
{
    const auto bytes = package.bytes();
    const auto notAPackage = [&] {
        return BrandFailure(QStringLiteral("%1 is not a Debian package; give the zentravo .deb file with --deb")
                                .arg(terminalText(path)));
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
                                   .arg(terminalText(path), terminalText(name)));
        }
        at += kHeader + size + (size & 1);
    }
    throw notAPackage();
}

// Runs dpkg-deb with these arguments (no shell); throws with its message
// when it fails, and ends it when a signal comes.
// `failure` makes the message from what dpkg-deb said.
void dpkgDeb(Interruption &interruption, const QStringList &arguments,
             const std::function<QString(const QString &)> &failure)
{
    const auto finished = runGuarded(interruption, QStringLiteral("dpkg-deb"), arguments);
    if (finished.exitCode != 0)
        throw BrandFailure(failure(terminalText(QString::fromLocal8Bit(finished.errors).trimmed())));
}

// Whether the file system of `folder` is full, or nearly: what dpkg-deb's
// failure there means, whatever words tar or dpkg-deb found for it.
bool noRoomIn(const QString &folder)
{
    struct statvfs info {};
    if (::statvfs(core::encodeFileName(folder).constData(), &info) != 0)
        return false;
    return std::uint64_t(info.f_bavail) * info.f_frsize < (std::uint64_t(1) << 20);
}

// A path dpkg-deb cannot take for an option: "./-x.deb" for "-x.deb".
QString pathArgument(const QString &path)
{
    return path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path;
}

// The value of a field of the control file ("Version").
QString controlField(const QByteArray &control, const QByteArray &field)
{
    for (const QByteArray &line : control.split('\n'))
        if (line.startsWith(field + ':'))
            return QString::fromUtf8(line.mid(field.size() + 1).trimmed());
    return {};
}

// The control file with the new version and installed size; every other
// field as it was.
QByteArray newControl(const QByteArray &control, const QString &package, const QByteArray &email,
                      const QByteArray &previousEmail, qint64 madeAt, qint64 sizeBefore, qint64 sizeAfter)
{
    QList<QByteArray> lines = control.split('\n');
    bool versioned = false, named = false;
    for (QByteArray &line : lines) {
        if (line.startsWith("Package:")) {
            named = line.mid(8).trimmed() == "zentravo";
        } else if (line.startsWith("Version:")) {
            line = "Version: " + brandedVersion(QString::fromUtf8(line.mid(8).trimmed()), email, previousEmail, madeAt).toUtf8();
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
                               .arg(terminalText(package)));
    return lines.join('\n');
}

// "+LOCAL" for the address in an e-mail file: see brandedVersion.
QString versionSuffix(const QByteArray &emailFile)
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
    return QLatin1Char('+') + local.left(64);
}

// The stamp of a copy made at this many microseconds since 1970, UTC.
QString versionStamp(qint64 microseconds)
{
    constexpr qint64 kPerSecond = 1000000;
    const qint64 seconds = microseconds / kPerSecond;
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss")) +
           QStringLiteral(".%1").arg(microseconds % kPerSecond, 6, 10, QLatin1Char('0'));
}

// The microseconds of a stamp at the end of `version` ("….20270104T021500.123456"), or nothing.
std::optional<qint64> stampAtEnd(const QString &version, qsizetype *stampStart)
{
    static const QRegularExpression stamp(QStringLiteral("\\.(\\d{8})T(\\d{6})\\.(\\d{6})$"));
    const auto match = stamp.match(version);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime time(QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd")),
                         QTime::fromString(match.captured(2), QStringLiteral("HHmmss")), QTimeZone::utc());
    if (!time.isValid())
        return std::nullopt;
    *stampStart = match.capturedStart();
    return time.toSecsSinceEpoch() * 1000000 + match.captured(3).toLongLong();
}

} // namespace

QString brandedVersion(const QString &version, const QByteArray &emailFile, const QByteArray &previousEmailFile,
                       qint64 madeAtMicroseconds)
{
    QString base = version;
    qint64 madeAt = madeAtMicroseconds;
    if (!previousEmailFile.isEmpty()) {
        const QString previous = versionSuffix(previousEmailFile);
        qsizetype stampStart = base.size();
        const auto previousStamp = stampAtEnd(base, &stampStart);
        const QString unstamped = base.left(stampStart);
        if (unstamped.size() > previous.size() && unstamped.endsWith(previous)) {
            base = unstamped.chopped(previous.size());
            if (previousStamp && madeAt <= *previousStamp)
                madeAt = *previousStamp + 1;
        }
    }
    return base + versionSuffix(emailFile) + QLatin1Char('.') + versionStamp(madeAt);
}

namespace {

// The update address of a request for a package copy, checked with the
// places of its output; empty for a copy without updates.
QUrl checkedRequest(const BrandOptions &o)
{
    checkOutputPath(o.input, o.output, QStringLiteral("package"));
    const QUrl updates = o.updates.isEmpty() ? QUrl() : UpdateChannel::checkedAddress(o.updates);
    if (!o.publish.isEmpty() && QFileInfo(o.output).absoluteDir() == QDir(QFileInfo(o.publish).absoluteFilePath()))
        throw BrandFailure(QStringLiteral("%1 is in the update folder %2, which holds the copies under names of its "
                                          "own; save the copy elsewhere with -o")
                               .arg(terminalText(o.output), terminalText(o.publish)),
                           2);
    return updates;
}

// Unpacks the package `input` into `root`, a folder to be made in `work`.
void unpack(Interruption &interruption, const QString &input, const TemporaryFolder &work, const QString &root)
{
    dpkgDeb(interruption, {QStringLiteral("--raw-extract"), pathArgument(input), root}, [&](const QString &said) {
        if (noRoomIn(work.filePath(QString())))
            return QStringLiteral("there is no room in the temporary folder %1 to unpack %2; free some space there, or "
                                  "set TMPDIR to a folder with room")
                .arg(terminalText(QFileInfo(work.filePath(QString())).absolutePath()), terminalText(input));
        return QStringLiteral("%1 is not a Debian package that dpkg-deb can unpack (%2)").arg(terminalText(input), said);
    });
}

// The program's executable in an unpacked package, checked as an input.
struct PackageExecutable {
    QString shownPath;  // as messages name it: the package, then the member
    core::MappedFile file;
    core::ResourceBundle::Parsed parsed;
    QByteArray previousEmail;  // the e-mail file the package's copy carries
    unsigned mode = 0;
    qint64 size = 0;
};

// Throws when `input`'s unpacked package holds no executable of the program
// with a bundle.
PackageExecutable packageExecutable(const UnpackedPackage &unpacked, const QString &input)
{
    const auto descriptor = unpacked.open(kExecutable);
    if (!descriptor)
        throw BrandFailure(QStringLiteral("%1 holds no zentravo executable (/%2); give the zentravo .deb file with "
                                          "--deb")
                               .arg(terminalText(input), kExecutable));
    PackageExecutable executable;
    // Messages name the member in the package; the user knows the package.
    executable.shownPath = input + QStringLiteral(":/") + kExecutable;
    executable.file = mapInput(*descriptor, executable.shownPath, QStringLiteral("executable"), QStringLiteral("--deb"));
    executable.parsed = parseExecutable(executable.file.bytes(), executable.shownPath);
    requireBundle(executable.parsed, executable.shownPath, false);
    for (const auto &e : executable.parsed.entries)
        if (e.type == core::kEmailAddress.type && e.name == core::kEmailAddress.name)
            executable.previousEmail = QByteArray(reinterpret_cast<const char *>(e.data.data()), qsizetype(e.data.size()));
    struct stat info {};
    if (::fstat(executable.file.descriptor(), &info) != 0)
        throw BrandFailure(QStringLiteral("cannot read %1: %2")
                               .arg(terminalText(executable.shownPath), core::systemErrorText(errno)));
    executable.mode = info.st_mode;
    executable.size = info.st_size;
    return executable;
}

// A file's MD5 sum in hex and its size.
struct FileSum {
    QByteArray md5Hex;
    qint64 size = 0;
};

// The sum of the file open as `fd`, read from its start; nothing, with
// errno set, when it cannot be read.
std::optional<FileSum> md5OfFile(int fd)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    char buffer[1 << 16];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        md5.addData(QByteArrayView(buffer, n));
        at += n;
    }
    return FileSum{md5.result().toHex(), qint64(at)};
}

// Puts the branded copy of the package's executable in its place; the new
// file's sum.
FileSum brandExecutableMember(const UnpackedPackage &unpacked, const ContentInputs &content,
                              const PackageExecutable &executable)
{
    FileSum sum;
    unpacked.replace(kExecutable, executable.mode, [&](int fd) {
        try {
            writeBrandedExecutable(content, executable.file, executable.parsed, executable.shownPath, false, fd);
        } catch (const WriteError &e) {
            errno = e.error;
            return false;
        }
        const auto written = md5OfFile(fd);
        if (written)
            sum = *written;
        return written.has_value();
    });
    return sum;
}

// Builds the package from `root` with `compression` and puts it in place at
// the output: from then on, the run has succeeded.
void buildPackage(Interruption &interruption, const BrandOptions &o, const QString &root, const QString &compression)
{
    // dpkg-deb writes the package into the output's temporary file in
    // place; commit() syncs it and renames it onto the output.
    OutputFile out(o.output);
    if (!out.open())
        throw BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path").arg(terminalText(o.output), out.errorString()));
    dpkgDeb(interruption,
            {QStringLiteral("--root-owner-group"), QStringLiteral("-Z") + compression, QStringLiteral("--build"), root,
             out.temporaryPath()},
            [&](const QString &said) {
                const QString folder = QFileInfo(o.output).absolutePath();
                if (noRoomIn(folder))
                    return QStringLiteral("there is no room for the new package in %1; free some space there, or "
                                          "choose another output path")
                        .arg(terminalText(folder));
                return QStringLiteral("dpkg-deb could not build the new package (%1)").arg(said);
            });
    struct stat written {};
    if (::fstat(out.handle(), &written) != 0 || written.st_size == 0)
        throw BrandFailure(QStringLiteral("dpkg-deb did not write %1").arg(terminalText(out.temporaryPath())));
    interruption.check();
    if (!out.commit())
        throw BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path or free some space")
                               .arg(terminalText(o.output), out.errorString()));
    interruption.committed();
}

// The copy at the output, of `version` for `architecture`, joins the update
// folder; the exit status. The copy is made, whatever happens to the folder:
// a failure or a signal from now on leaves it as a valid repository without
// the new copy's indexes, and says so with exit status 3.
int publishCopy(Interruption &interruption, AptRepository &repository, const BrandOptions &o, const QUrl &updates,
                const QString &version, const QString &architecture, const QByteArray &email, bool madeKey)
{
    const auto noteMadeKey = [&] {
        if (madeKey)
            std::fprintf(stderr,
                         "%smade your signing key in %s; keep a copy of that folder safe: without it, "
                         "members can take no further update from you until they install a copy by hand\n",
                         kMessagePrefix, qPrintable(terminalText(SigningKey::home())));
    };
    bool otherKey = false;
    try {
        SigningKey signing(interruption, QString());
        otherKey = repository.publish(o.output, version, architecture, signing,
                                      QStringLiteral("Zentravo copies from %1").arg(QString::fromUtf8(email).trimmed()));
    } catch (const BrandFailure &e) {
        noteMadeKey();
        const QString why = e.exitCode() >= 128 ? QStringLiteral("stopped before it was done")
                                                : QString::fromStdString(e.what());
        std::fprintf(stderr,
                     "%sthe copy %s is made, but the update folder %s is not up to date (%s); make "
                     "the copy again to bring it up to date\n",
                     kMessagePrefix, qPrintable(terminalText(o.output)), qPrintable(terminalText(o.publish)), qPrintable(why));
        return kMadeWithoutUpdateFolder;
    }
    noteMadeKey();
    if (otherKey)
        std::fprintf(stderr,
                     "%sthe update folder %s was signed with another key; members who installed a "
                     "copy signed with it get no update until they install this copy by hand once\n",
                     kMessagePrefix, qPrintable(terminalText(o.publish)));
    std::printf("%s\n", qPrintable(QStringLiteral("Put the folder %1 at %2 on your web server.")
                                       .arg(terminalText(QDir(o.publish).absolutePath()),
                                            updates.toString(QUrl::FullyEncoded))));
    return 0;
}

} // namespace

int brandPackage(const BrandOptions &o)
{
    const QUrl updates = checkedRequest(o);
    // The update folder is made, or found writable, before anything else.
    Interruption interruption;
    std::optional<AptRepository> repository;
    if (!updates.isEmpty())
        repository.emplace(interruption, o.publish);
    // Every input is checked before the package is unpacked, and used as it
    // was checked.
    const ContentInputs content(o);
    QString compression;
    {
        const auto package = mapInput(o.input, QStringLiteral("package"), QStringLiteral("--deb"));
        compression = dataCompression(package, o.input);
    }

    // The interruption, made before the folder and the output, goes after
    // them: a signal ends the run through their destructors.
    // A private folder (mode 0700), removed with everything in it however
    // this function ends.
    const TemporaryFolder work("zentravo-brand.XXXXXX");
    const QString root = work.filePath(QStringLiteral("root"));
    unpack(interruption, o.input, work, root);

    // The package's author made every file in `root`: none is opened by its
    // path, and a link is never followed.
    const UnpackedPackage unpacked(root, o.input);
    unpacked.checkControlMembers();
    const QString controlMember = QStringLiteral("DEBIAN/control"), md5sumsMember = QStringLiteral("DEBIAN/md5sums");
    const auto control = unpacked.read(controlMember);
    const PackageExecutable executable = packageExecutable(unpacked, o.input);
    if (!control)
        throw BrandFailure(QStringLiteral("%1 is not the zentravo package (it has no control file); give the zentravo "
                                          ".deb file with --deb")
                               .arg(terminalText(o.input)));
    const FileSum branded = brandExecutableMember(unpacked, content, executable);
    interruption.check();

    const QByteArray email(reinterpret_cast<const char *>(content.email.bytes().data()),
                           qsizetype(content.email.bytes().size()));
    const qint64 madeAt = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const QString version = brandedVersion(controlField(*control, "Version"), email, executable.previousEmail, madeAt);
    const QString architecture = controlField(*control, "Architecture");
    if (repository && !AptRepository::takesNames(version, architecture))
        throw BrandFailure(QStringLiteral("%1 is not the zentravo package as it was built (its version or "
                                          "architecture is not one apt takes); give the zentravo .deb file with --deb")
                               .arg(terminalText(o.input)));
    QByteArray md5sums = unpacked.read(md5sumsMember).value_or(QByteArray());
    md5sums = withMd5Hex(md5sums, kExecutable, branded.md5Hex);
    qint64 sizeChange = addCopyRelease(unpacked, version,
                                       QDateTime::fromMSecsSinceEpoch(madeAt / 1000, QTimeZone::utc())
                                           .toString(QStringLiteral("yyyy-MM-dd")),
                                       &md5sums);

    // The key signs the update folder; the package carries its public part.
    std::optional<SigningKey> key;
    if (!updates.isEmpty())
        key.emplace(interruption, QStringLiteral("Zentravo updates from %1").arg(QString::fromUtf8(email).trimmed()));
    sizeChange += UpdateChannel::apply(unpacked, updates, key ? key->publicKey() : QByteArray(), &md5sums);
    const bool madeKey = key && key->isNew();
    key.reset();
    interruption.check();

    const QByteArray newControlBytes = newControl(*control, o.input, email, executable.previousEmail, madeAt,
                                                  executable.size, branded.size + sizeChange);
    unpacked.replace(controlMember, 0644, [&](int fd) { return core::writeAll(fd, bytesOf(newControlBytes)); });
    unpacked.replace(md5sumsMember, 0644, [&](int fd) { return core::writeAll(fd, bytesOf(md5sums)); });

    buildPackage(interruption, o, root, compression);
    if (updates.isEmpty())
        return 0;
    return publishCopy(interruption, *repository, o, updates, version, architecture, email, madeKey);
}

} // namespace brand
