// A stand-in tray for the end-to-end tests, on the session bus:
//   stand-in-tray serve          a StatusNotifierWatcher with a host, as a panel
//                                with a tray has; prints "ready", then
//                                "registered SERVICE" for each item
//   stand-in-tray items          the StatusNotifierItems on the bus, one a line
//   stand-in-tray tooltip        the first item's tooltip title
//   stand-in-tray icon           its largest icon picture: "WxH DIGEST"
//   stand-in-tray activate       clicks it, as the tray does on a left click
//   stand-in-tray menu           its menu's labels, one a line
//   stand-in-tray choose LABEL   chooses the entry LABEL of its menu
// Each query exits 1 when there is no item or the item does not answer.
#include "StandInBus.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <cstdio>

namespace {

const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

void print(const QString &line) { std::printf("%s\n", line.toUtf8().constData()); }

// The clients on the bus that serve a StatusNotifierItem (Qt's serve it
// under their unique names).
QStringList items(QDBusConnection bus)
{
    QStringList found;
    for (const QString &name : bus.interface()->registeredServiceNames().value()) {
        if (!name.startsWith(QLatin1Char(':')) || name == bus.baseService())
            continue;
        QDBusMessage get = QDBusMessage::createMethodCall(name, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Id");
        if (bus.call(get, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage)
            found.append(name);
    }
    found.sort();
    return found;
}

QDBusMessage call(QDBusConnection bus, const QString &service, const QString &path, const QString &interface,
                  const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10000);
}

// The item's property NAME, as the bus gave it.
QVariant itemProperty(QDBusConnection bus, const QString &item, const QString &name)
{
    const QDBusMessage answer = call(bus, item, QStringLiteral("/StatusNotifierItem"),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                     {kItemInterface, name});
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().constFirst().value<QDBusVariant>().variant();
}

struct Picture {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};

QList<Picture> pictures(const QDBusArgument &argument)
{
    QList<Picture> found;
    argument.beginArray();
    while (!argument.atEnd()) {
        Picture picture;
        argument.beginStructure();
        argument >> picture.width >> picture.height >> picture.bytes;
        argument.endStructure();
        found.append(picture);
    }
    argument.endArray();
    return found;
}

struct MenuEntry {
    int id;
    QString label;
};

// The entries of a dbusmenu layout (ia{sv}av), depth first.
void menuEntries(const QDBusArgument &argument, QList<MenuEntry> &entries)
{
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    if (properties.value(QStringLiteral("type")).toString() != QLatin1String("separator") &&
        properties.contains(QStringLiteral("label")))
        entries.append({id, properties.value(QStringLiteral("label")).toString()});
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        menuEntries(child.variant().value<QDBusArgument>(), entries);
    }
    argument.endArray();
    argument.endStructure();
}

int serve()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    testsupport::StandInStatusNotifierWatcher watcher(bus);
    QObject::connect(&watcher, &testsupport::StandInStatusNotifierWatcher::StatusNotifierItemRegistered,
                     [](const QString &service) {
                         print(QStringLiteral("registered ") + service);
                         std::fflush(stdout);
                     });
    print(QStringLiteral("ready"));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int query(const QString &command, const QString &argument)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QStringList found = items(bus);
    if (command == QLatin1String("items")) {
        for (const QString &item : found)
            print(item);
        return 0;
    }
    if (found.isEmpty())
        return 1;
    const QString item = found.constFirst();
    if (command == QLatin1String("tooltip")) {
        const QVariant tooltip = itemProperty(bus, item, QStringLiteral("ToolTip"));
        if (!tooltip.canConvert<QDBusArgument>())
            return 1;
        const QDBusArgument argument = tooltip.value<QDBusArgument>();
        QString iconName, title, description;
        argument.beginStructure();
        argument >> iconName;
        pictures(argument);
        argument >> title >> description;
        argument.endStructure();
        print(title);
        return 0;
    }
    if (command == QLatin1String("icon")) {
        const QVariant icon = itemProperty(bus, item, QStringLiteral("IconPixmap"));
        if (!icon.canConvert<QDBusArgument>())
            return 1;
        Picture largest;
        for (const Picture &picture : pictures(icon.value<QDBusArgument>()))
            if (picture.width > largest.width)
                largest = picture;
        if (largest.width == 0)
            return 1;
        print(QStringLiteral("%1x%2 %3").arg(largest.width).arg(largest.height).arg(
            QString::fromLatin1(QCryptographicHash::hash(largest.bytes, QCryptographicHash::Sha256).toHex())));
        return 0;
    }
    if (command == QLatin1String("activate")) {
        const QDBusMessage answer = call(bus, item, QStringLiteral("/StatusNotifierItem"), kItemInterface,
                                         QStringLiteral("Activate"), {0, 0});
        return answer.type() == QDBusMessage::ReplyMessage ? 0 : 1;
    }
    if (command == QLatin1String("menu") || command == QLatin1String("choose")) {
        const QString menu = itemProperty(bus, item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        if (menu.isEmpty())
            return 1;
        const QDBusMessage layout = call(bus, item, menu, kMenuInterface, QStringLiteral("GetLayout"),
                                         {0, -1, QStringList()});
        if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() < 2)
            return 1;
        QList<MenuEntry> entries;
        menuEntries(layout.arguments().at(1).value<QDBusArgument>(), entries);
        for (const MenuEntry &entry : entries) {
            if (command == QLatin1String("menu")) {
                print(entry.label);
            } else if (entry.label == argument) {
                const QDBusMessage answer =
                    call(bus, item, menu, kMenuInterface, QStringLiteral("Event"),
                         {entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
                return answer.type() == QDBusMessage::ReplyMessage ? 0 : 1;
            }
        }
        return command == QLatin1String("menu") ? 0 : 1;
    }
    std::fprintf(stderr, "stand-in-tray: unknown command\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "stand-in-tray: no session bus\n");
        return 2;
    }
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("serve"))
        return serve();
    return query(command, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
}
