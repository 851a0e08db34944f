#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace testsupport {

// A session bus of the test's own (a dbus-daemon it starts and ends), made
// the process's session bus: call before anything asks for the session bus.
// The stand-ins below serve on a connection of their own to it, as another
// program on the desktop would.
class StandInBus {
public:
    StandInBus();
    ~StandInBus();
    bool isUp() const { return !address_.isEmpty(); }
    // A connection of another client of the bus.
    QDBusConnection otherClient() const;

private:
    QProcess daemon_;
    QString address_;
};

// A desktop notification service (org.freedesktop.Notifications) that
// notes what it is asked and sends the signals the test asks for.
class StandInNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString applicationName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        uint id;
    };
    explicit StandInNotificationService(QDBusConnection connection);
    ~StandInNotificationService() override;

    QList<Shown> shown;
    QList<uint> closedByClient;

    void click(uint id);
    void dismiss(uint id);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString &applicationName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    void CloseNotification(uint id);

private:
    QDBusConnection connection_;
    uint lastId_ = 100;
};

// The launcher counts (com.canonical.Unity.LauncherEntry's Update) sent on
// the bus, as a dock hears them.
class LauncherEntryWatch : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString application;
        QVariantMap properties;
    };
    explicit LauncherEntryWatch(QDBusConnection connection);
    QList<Update> updates;

private slots:
    void onUpdate(const QString &application, const QVariantMap &properties);
};

// The desktop portal's Settings (org.freedesktop.portal.Settings on
// org.freedesktop.portal.Desktop) with one value: the appearance's colour
// scheme (0 no preference, 1 dark, 2 light).
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    StandInPortal(QDBusConnection connection, uint colorScheme);
    // Changes the scheme and says so, as the portal does.
    void changeColorScheme(uint colorScheme);

public slots:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key);
    QDBusVariant Read(const QString &nameSpace, const QString &key);

private:
    QDBusConnection connection_;
    uint colorScheme_;
};

// A tray's StatusNotifierWatcher (org.kde.StatusNotifierWatcher), as a
// panel with a tray runs it: a host is there, and items register with it.
class StandInStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit StandInStatusNotifierWatcher(QDBusConnection connection);
    QStringList registeredItems() const { return registeredItems_; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service);
    void RegisterStatusNotifierHost(const QString &service);

signals:
    void StatusNotifierItemRegistered(const QString &service);

private:
    QDBusConnection connection_;
    QStringList registeredItems_;
};

} // namespace testsupport
