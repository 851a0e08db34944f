#pragma once

#include <QObject>
#include <QString>

namespace desktop {

// One running program per copy (application title) and user. With a session
// bus, the first start owns a name on it derived from the title and answers
// Activate() calls there; a later start hands itself over to it through that
// call. Every start that runs also holds a lock on the web profile's folder,
// so that two processes never open one profile, also where no session bus
// reaches the running one (another session, or none). The lock is a flock()
// on an open descriptor: the kernel drops it when the process ends, however
// it ends, so nothing a run leaves on disk can stop a later start.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zentravo.desktop.Instance")

public:
    enum class Claim {
        First,           // this process runs the copy
        HandedOver,      // the running process was asked to come to the front
        AlreadyRunning,  // another process holds the profile's lock
    };

    // lockFolder is the web profile's folder; it is made when missing.
    // Without `sessionBus` (no session bus address was given) the bus is not
    // asked at all and the lock alone decides.
    SingleInstance(const QString &title, const QString &lockFolder, bool sessionBus, QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim();

    // The bus name for an application title: a fixed prefix and the title
    // with every byte of its UTF-8 form that is not an ASCII letter (or a
    // digit after the first) written as "_" and two hex digits, so that two
    // titles never share a name; too long a title is cut and its hash added.
    static QString busNameFor(const QString &title);

    static constexpr const char *objectPath = "/org/zentravo/desktop/Instance";
    static constexpr const char *lockFileName = "running.lock";

public slots:
    // Called over the session bus by a later start of the same copy.
    Q_SCRIPTABLE void Activate();

signals:
    void activationRequested();

private:
    bool askRunningToActivate() const;
    Claim lockProfile();

    QString title_;
    QString lockFolder_;
    bool sessionBus_;
    bool exported_ = false;
    int lockDescriptor_ = -1;
};

} // namespace desktop
