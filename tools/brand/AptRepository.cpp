#include "AptRepository.h"

#include "BrandFailure.h"
#include "GuardedProgram.h"
#include "Interruption.h"
#include "SigningKey.h"
#include "TemporaryFolder.h"
#include "TerminalText.h"
#include "core/FileNameEncoding.h"
#include "core/FileReplacement.h"
#include "core/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

namespace {

// Closes a descriptor when it goes.
struct Closing {
    int fd;
    ~Closing()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct Copy {
    QString version, fileName;
};

// The copies of the program that `packages` (apt-ftparchive's index) lists
// in the folder itself.
QList<Copy> copiesIn(const QByteArray &packages)
{
    QList<Copy> copies;
    QByteArray name, version, file;
    const auto stanzaEnds = [&] {
        if (file.startsWith("./"))
            file = file.mid(2);
        if (name == "zentravo" && !version.isEmpty() && !file.isEmpty() && !file.contains('/'))
            copies.append({QString::fromUtf8(version), core::decodeFileName(file)});
        name.clear();
        version.clear();
        file.clear();
    };
    for (const QByteArray &line : packages.split('\n')) {
        if (line.trimmed().isEmpty())
            stanzaEnds();
        else if (line.startsWith("Package: "))
            name = line.mid(9).trimmed();
        else if (line.startsWith("Version: "))
            version = line.mid(9).trimmed();
        else if (line.startsWith("Filename: "))
            file = line.mid(10).trimmed();
    }
    stanzaEnds();
    return copies;
}

} // namespace

bool AptRepository::takesNames(const QString &version, const QString &architecture)
{
    static const QRegularExpression versionSyntax(QStringLiteral("^[A-Za-z0-9.+~-]+$")),
        architectureSyntax(QStringLiteral("^[a-z0-9-]+$"));
    return versionSyntax.match(version).hasMatch() && architectureSyntax.match(architecture).hasMatch();
}

AptRepository::AptRepository(Interruption &interruption, const QString &folder)
    : interruption_(interruption), folder_(QDir::cleanPath(QDir(folder).absolutePath()))
{
    if (!QDir().mkpath(folder_) || ::access(core::encodeFileName(folder_).constData(), W_OK | X_OK) != 0)
        throw BrandFailure(QStringLiteral("cannot make or write the update folder %1; choose another with --publish")
                               .arg(terminalText(folder)));
}

std::optional<QString> AptRepository::run(const QString &program, const QStringList &arguments, const QString &output,
                           const QString &folder)
{
    const int fd = output.isEmpty() ? -1
                                    : ::open(core::encodeFileName(output).constData(),
                                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (!output.isEmpty() && fd < 0)
        throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(terminalText(output), core::systemErrorText(errno)));
    const Closing closing{fd};
    const auto finished = runGuarded(interruption_, program, arguments, fd, folder);
    if (finished.exitCode < 0)
        return QStringLiteral("%1 ended").arg(program);
    if (finished.exitCode != 0)
        return terminalText(QString::fromLocal8Bit(finished.errors).trimmed());
    return std::nullopt;
}

bool AptRepository::publish(const QString &package, const QString &version, const QString &architecture,
                            SigningKey &key, const QString &label)
{
    const auto fail = [&](const QString &what, const QString &said) {
        return BrandFailure(QStringLiteral("%1 (%2)").arg(what, said));
    };
    const auto inFolder = [&](const QString &name) { return folder_ + QLatin1Char('/') + name; };
    const bool otherKey = QFileInfo::exists(inFolder(QStringLiteral("InRelease"))) &&
                          !key.hasSigned(inFolder(QStringLiteral("InRelease")));

    // The copy, under the name apt's own tools give a package; the version
    // and architecture come from the package, and make a plain name only.
    if (!takesNames(version, architecture))
        throw fail(QStringLiteral("the copy's version or architecture is not one apt takes"),
                   terminalText(version + QLatin1Char(' ') + architecture));
    const QString copyName = QStringLiteral("zentravo_%1_%2.deb").arg(version, architecture);
    {
        const int from = ::open(core::encodeFileName(package).constData(), O_RDONLY | O_CLOEXEC);
        if (from < 0)
            throw fail(QStringLiteral("cannot read the copy"), core::systemErrorText(errno));
        const Closing closing{from};
        core::FileReplacement to;
        bool copied = to.create(inFolder(copyName), 0644);
        for (off_t at = 0; copied;) {
            struct stat info {};
            if (::fstat(from, &info) != 0 || at >= info.st_size)
                break;
            const ssize_t n = ::copy_file_range(from, &at, to.descriptor(), nullptr, std::size_t(info.st_size - at), 0);
            if (n < 0 && errno == EINTR)
                continue;
            copied = n > 0;
        }
        if (!copied || ::fchmod(to.descriptor(), 0644) != 0 || !to.commit(true))
            throw fail(QStringLiteral("cannot write %1").arg(copyName), core::systemErrorText(errno));
    }
    interruption_.check();

    const TemporaryFolder work("zentravo-publish.XXXXXX");
    const QString indexes = work.filePath(QStringLiteral("indexes"));
    if (!QDir().mkdir(indexes))
        throw fail(QStringLiteral("cannot make a temporary folder"), core::systemErrorText(errno));
    const QString packages = indexes + QStringLiteral("/Packages");
    const auto scan = [&] {
        const auto said = run(QStringLiteral("apt-ftparchive"), {QStringLiteral("packages"), QStringLiteral(".")},
                                 packages, folder_);
        if (said)
            throw fail(QStringLiteral("apt-ftparchive could not list the copies"), *said);
        QFile file(packages);
        file.open(QIODevice::ReadOnly);
        return copiesIn(file.readAll());
    };

    // The newest copies stay.
    QList<Copy> copies = scan();
    const auto newer = [&](const Copy &a, const Copy &b) {
        return run(QStringLiteral("dpkg"), {QStringLiteral("--compare-versions"), a.version, QStringLiteral("gt"), b.version},
                   QString(), QString()) == std::nullopt;
    };
    std::stable_sort(copies.begin(), copies.end(), newer);
    if (copies.size() > kKeptCopies) {
        for (qsizetype i = kKeptCopies; i < copies.size(); ++i)
            if (copies[i].fileName != copyName)
                QFile::remove(inFolder(copies[i].fileName));
        scan();
    }
    interruption_.check();

    // Packages.gz, then Release over the two, then its signatures.
    auto said = run(QStringLiteral("gzip"), {QStringLiteral("-9"), QStringLiteral("-n"), QStringLiteral("-c"), packages},
                       packages + QStringLiteral(".gz"), QString());
    if (said)
        throw fail(QStringLiteral("gzip could not compress Packages"), *said);
    const QString release = work.filePath(QStringLiteral("Release"));
    said = run(QStringLiteral("apt-ftparchive"),
               {QStringLiteral("-o"), QStringLiteral("APT::FTPArchive::Release::Patterns::=Packages"),
                QStringLiteral("-o"), QStringLiteral("APT::FTPArchive::Release::Patterns::=Packages.gz"),
                QStringLiteral("-o"), QStringLiteral("APT::FTPArchive::Release::Origin=Zentravo"),
                QStringLiteral("-o"), QStringLiteral("APT::FTPArchive::Release::Label=") + label,
                QStringLiteral("-o"), QStringLiteral("APT::FTPArchive::Release::Architectures=") + architecture,
                QStringLiteral("release"), QStringLiteral(".")},
               release, indexes);
    if (said)
        throw fail(QStringLiteral("apt-ftparchive could not make Release"), *said);
    const QString inRelease = work.filePath(QStringLiteral("InRelease")),
                  releaseSignature = work.filePath(QStringLiteral("Release.gpg"));
    key.clearSign(release, inRelease);
    key.detachSign(release, releaseSignature);
    interruption_.check();

    for (const QString &made : {packages, packages + QStringLiteral(".gz"), release, releaseSignature, inRelease}) {
        QFile file(made);
        if (!file.open(QIODevice::ReadOnly))
            throw fail(QStringLiteral("cannot read %1").arg(terminalText(made)), file.errorString());
        const QByteArray bytes = file.readAll();
        const QString name = QFileInfo(made).fileName();
        core::FileReplacement to;
        if (!to.create(inFolder(name), 0644) ||
            !core::writeAll(to.descriptor(), std::span(reinterpret_cast<const std::byte *>(bytes.constData()),
                                                       std::size_t(bytes.size()))) ||
            ::fchmod(to.descriptor(), 0644) != 0 || !to.commit(true))
            throw fail(QStringLiteral("cannot write %1").arg(name), core::systemErrorText(errno));
    }
    return otherKey;
}

} // namespace brand
