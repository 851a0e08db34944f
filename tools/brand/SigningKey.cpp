#include "SigningKey.h"

#include "BrandFailure.h"
#include "GuardedProgram.h"
#include "TerminalText.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace brand {

namespace {

// Makes `path` a folder of the user alone (mode 0700), made when missing; a
// link there is refused.
void privateFolder(const QString &path)
{
    const QByteArray encoded = core::encodeFileName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        throw BrandFailure(QStringLiteral("cannot make the folder %1 for the signing key: %2")
                               .arg(terminalText(path), core::systemErrorText(errno)));
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fchmod(fd, 0700) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw BrandFailure(QStringLiteral("cannot use the folder %1 for the signing key: %2; it must be a folder "
                                          "of yours, not a link")
                               .arg(terminalText(path), core::systemErrorText(error)));
    }
    ::close(fd);
}

// Every file under the folder open as `folder` made 0600, every folder 0700;
// links are left as they are and never followed.
void restrict(int folder)
{
    DIR *entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> closing(entries, ::closedir);
    while (const dirent *entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
            continue;
        if (S_ISDIR(info.st_mode)) {
            const int inner = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                ::fchmod(inner, 0700);
                restrict(inner);
            }
        } else {
            ::fchmodat(folder, entry->d_name, 0600, 0);
        }
    }
}

QByteArray readWhole(int fd)
{
    QByteArray bytes;
    char buffer[16384];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
        at += n;
    }
}

} // namespace

QString SigningKey::home()
{
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (!QDir::isAbsolutePath(data))
        data = QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.local/share");
    return data + QStringLiteral("/zentravo-brand/gnupg");
}

SigningKey::SigningKey(Interruption &interruption, const QString &userId)
    : interruption_(interruption), home_(home())
{
    // The agent gpg starts leaves its parent; it must not come to this
    // process, which waits for every child that comes to it.
    ::prctl(PR_GET_CHILD_SUBREAPER, &subreaper_);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    try {
        open(userId);
    } catch (...) {
        end();
        throw;
    }
}

void SigningKey::open(const QString &userId)
{
    const QString tool = home_.section(QLatin1Char('/'), 0, -2);
    if (!QDir().mkpath(tool.section(QLatin1Char('/'), 0, -2)))
        throw BrandFailure(QStringLiteral("cannot make the folder %1 for the signing key").arg(terminalText(tool)));
    privateFolder(tool);
    privateFolder(home_);
    // gpg 2.4 would make a new home keep its keys through keyboxd, a daemon
    // in a package of its own, unless the home has a common.conf.
    if (const QString common = home_ + QStringLiteral("/common.conf"); !QFileInfo::exists(common)) {
        QFile file(common);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write("# The keys stay in pubring.kbx, without keyboxd.\n");
    }
    fingerprint_ = fingerprint();
    if (fingerprint_.isEmpty()) {
        gpgOrFail({QStringLiteral("--quick-gen-key"), userId, QStringLiteral("ed25519"), QStringLiteral("sign"),
                   QStringLiteral("never")},
                  QStringLiteral("make the signing key"));
        made_ = true;
        fingerprint_ = fingerprint();
        if (fingerprint_.isEmpty())
            throw BrandFailure(QStringLiteral("gpg made no signing key in %1").arg(terminalText(home_)));
    }
    keepPrivate();
}

SigningKey::~SigningKey() { end(); }

void SigningKey::end()
{
    // gpgconf ends the agent of this home, and no other.
    const QByteArray program = "gpgconf", homedir = core::encodeFileName(home_);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("--homedir"),
                    const_cast<char *>(homedir.constData()), const_cast<char *>("--kill"),
                    const_cast<char *>("all"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    if (::posix_spawnp(&child, program.constData(), &actions, nullptr, argv, environ) == 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    posix_spawn_file_actions_destroy(&actions);
    keepPrivate();
    ::prctl(PR_SET_CHILD_SUBREAPER, subreaper_);
}

void SigningKey::keepPrivate() const
{
    const int fd = ::open(core::encodeFileName(home_).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        restrict(fd);
}

SigningKey::Result SigningKey::gpg(const QStringList &arguments)
{
    // gpg's output goes to a file in memory, read back when it ends.
    const int output = ::memfd_create("gpg-output", MFD_CLOEXEC);
    if (output < 0)
        throw BrandFailure(QStringLiteral("cannot run gpg: %1").arg(core::systemErrorText(errno)));
    const QStringList all = QStringList{QStringLiteral("--homedir"), home_, QStringLiteral("--batch"),
                                        QStringLiteral("--no-tty"), QStringLiteral("--pinentry-mode"),
                                        QStringLiteral("loopback"), QStringLiteral("--passphrase"), QString()} +
                            arguments;
    ProgramEnd finished{-1, {}};
    try {
        finished = runGuarded(interruption_, QStringLiteral("gpg"), all, output, QString());
    } catch (...) {
        ::close(output);
        throw;
    }
    Result result{finished.exitCode, readWhole(output), finished.errors};
    ::close(output);
    keepPrivate();
    return result;
}

QByteArray SigningKey::gpgOrFail(const QStringList &arguments, const QString &doing)
{
    const Result result = gpg(arguments);
    if (result.exitCode != 0)
        throw BrandFailure(QStringLiteral("gpg could not %1 (%2)")
                               .arg(doing, terminalText(QString::fromLocal8Bit(result.errors).trimmed())));
    return result.output;
}

QString SigningKey::fingerprint()
{
    const QByteArray listing = gpgOrFail({QStringLiteral("--with-colons"), QStringLiteral("--list-secret-keys")},
                                         QStringLiteral("list the signing key"));
    // The first secret key's fingerprint: the "fpr" record after its "sec".
    bool inKey = false;
    for (const QByteArray &line : listing.split('\n')) {
        if (line.startsWith("sec:"))
            inKey = true;
        else if (inKey && line.startsWith("fpr:"))
            return QString::fromLatin1(line.split(':').value(9));
    }
    return {};
}

QByteArray SigningKey::publicKey()
{
    return gpgOrFail({QStringLiteral("--armor"), QStringLiteral("--export-options"), QStringLiteral("export-minimal"),
                      QStringLiteral("--export"), fingerprint_},
                     QStringLiteral("export the public key"));
}

void SigningKey::clearSign(const QString &file, const QString &signature)
{
    gpgOrFail({QStringLiteral("--yes"), QStringLiteral("--local-user"), fingerprint_, QStringLiteral("--digest-algo"),
               QStringLiteral("SHA512"), QStringLiteral("--output"), signature, QStringLiteral("--clearsign"), file},
              QStringLiteral("sign the update folder"));
}

void SigningKey::detachSign(const QString &file, const QString &signature)
{
    gpgOrFail({QStringLiteral("--yes"), QStringLiteral("--local-user"), fingerprint_, QStringLiteral("--digest-algo"),
               QStringLiteral("SHA512"), QStringLiteral("--armor"), QStringLiteral("--output"), signature,
               QStringLiteral("--detach-sign"), file},
              QStringLiteral("sign the update folder"));
}

bool SigningKey::hasSigned(const QString &file)
{
    const Result result = gpg({QStringLiteral("--status-fd"), QStringLiteral("1"), QStringLiteral("--verify"), file});
    return result.exitCode == 0 && result.output.contains("[GNUPG:] VALIDSIG " + fingerprint_.toLatin1());
}

} // namespace brand
