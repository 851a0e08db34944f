#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLockFile>
#include <QMetaClassInfo>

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

} // namespace

SingleInstance::SingleInstance(const QString &title, const QString &lockFolder, QObject *parent)
    : QObject(parent), title_(title), lockFolder_(lockFolder)
{
}

SingleInstance::~SingleInstance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.objectRegisteredAt(QString::fromLatin1(objectPath)) == this)
        bus.unregisterObject(QString::fromLatin1(objectPath));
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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()) {
        const QString name = busNameFor(title_);
        // The object first: a call may come as soon as the name is ours.
        const bool exported =
            bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
        const auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                           QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
            if (exported)
                bus.unregisterObject(QString::fromLatin1(objectPath));
            // The running process did not answer (it may be ending): the
            // profile's lock decides.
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
    lock_ = std::make_unique<QLockFile>(lockFolder_ + QStringLiteral("/running.lock"));
    // The lock lasts for the whole run, however long: only a lock whose
    // process has gone counts as stale.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Claim::First;
    if (lock_->error() == QLockFile::LockFailedError)
        return Claim::AlreadyRunning;
    // A folder the lock cannot be made in: the program starts as before and
    // the web engine reports what it cannot store.
    lock_.reset();
    return Claim::First;
}

void SingleInstance::Activate() { emit activationRequested(); }

} // namespace desktop
