#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QMetaClassInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {
namespace {

constexpr auto busPrefix = "org.zentravo.desktop.";
// The bus allows names of up to 255 characters.
constexpr int maximumBusName = 255;
// How long a later start waits for the running one to answer.
constexpr int activateTimeoutMs = 5000;

QString interfaceName()
{
    const QMetaObject &meta = SingleInstance::staticMetaObject;
    return QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
}

// What the profile's lock is held on: the lock file in the folder, made
// when missing and opened without following a link. When that name holds
// something else (a folder, a link, a FIFO, a file this user cannot open),
// the folder itself: a start is never refused for what lies there. -1 when
// the folder cannot be opened.
int openLockTarget(const QString &folder)
{
    const int directory = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return -1;
    const char *name = SingleInstance::lockFileName;
    // O_NONBLOCK: a FIFO of that name must not hold the start.
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int file = ::openat(directory, name, O_RDWR | O_CREAT | flags, 0600);
    if (file < 0 && (errno == EACCES || errno == EROFS))
        file = ::openat(directory, name, O_RDONLY | flags);
    struct stat info {};
    if (file >= 0 && (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file);
        file = -1;
    }
    if (file < 0)
        return directory;
    ::close(directory);
    return file;
}

} // namespace

SingleInstance::SingleInstance(const QString &title, const QString &lockFolder, bool sessionBus, QObject *parent)
    : QObject(parent), title_(title), lockFolder_(lockFolder), sessionBus_(sessionBus)
{
}

SingleInstance::~SingleInstance()
{
    if (exported_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.objectRegisteredAt(QString::fromLatin1(objectPath)) == this)
            bus.unregisterObject(QString::fromLatin1(objectPath));
    }
    // Closing the descriptor releases the lock; the file stays, as removing
    // it could let a start lock a new file while another holds the old one.
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
}

QString SingleInstance::busNameFor(const QString &title)
{
    QString element;
    const QByteArray bytes = title.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || (digit && i > 0))
            element += QLatin1Char(c);
        else
            element += QStringLiteral("_%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    if (element.isEmpty())
        element = QStringLiteral("_");
    QString name = QLatin1String(busPrefix) + element;
    if (name.size() > maximumBusName) {
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        name = name.left(maximumBusName - hash.size() - 1) + QLatin1Char('_') + hash;
    }
    return name;
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!sessionBus_)
        return lockProfile();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()) {
        const QString name = busNameFor(title_);
        // The object first: a call may come as soon as the name is ours.
        exported_ = bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
        const auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                           QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
            if (exported_)
                bus.unregisterObject(QString::fromLatin1(objectPath));
            exported_ = false;
            // The running process did not answer (it may be ending): the
            // profile's lock decides, which only a running process holds.
            if (reply.isValid() && askRunningToActivate())
                return Claim::HandedOver;
        }
    }
    return lockProfile();
}

bool SingleInstance::askRunningToActivate() const
{
    QDBusMessage call = QDBusMessage::createMethodCall(busNameFor(title_), QString::fromLatin1(objectPath),
                                                       interfaceName(), QStringLiteral("Activate"));
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, activateTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

SingleInstance::Claim SingleInstance::lockProfile()
{
    QDir().mkpath(lockFolder_);
    const int target = openLockTarget(lockFolder_);
    if (target >= 0 && ::flock(target, LOCK_EX | LOCK_NB) == 0) {
        lockDescriptor_ = target;
        return Claim::First;
    }
    const bool held = target >= 0 && errno == EWOULDBLOCK;
    if (target >= 0)
        ::close(target);
    // Otherwise a folder the lock cannot be taken in (none, or a file system
    // without locks): the program starts without the lock, and the web
    // engine reports what it cannot store.
    return held ? Claim::AlreadyRunning : Claim::First;
}

void SingleInstance::Activate() { emit activationRequested(); }

} // namespace desktop
