#include "ConnectionProbe.h"

#include "NetworkWatch.h"

#include <QFile>
#include <QRegularExpression>

namespace desktop {
namespace {

constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteReject = 0x200;
constexpr unsigned kInterfaceUp = 0x1;

// A file that cannot be opened reads as empty text, which then gives no route, or an interface
// that is not up.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

bool interfaceIsUp(const QString &name)
{
    bool ok = false;
    // The text is hexadecimal: 0x1003 has the lowest bit set, so that interface is up.
    const unsigned flags = readText(QStringLiteral("/sys/class/net/%1/flags").arg(name)).trimmed().toUInt(&ok, 16);
    return ok && (flags & kInterfaceUp);
}

} // namespace

bool ConnectionProbe::hasDefaultRoute(const QString &ipv4Routes, const QString &ipv6Routes,
                                      const std::function<bool(const QString &)> &interfaceUp)
{
    // /proc/net/route: Iface Destination Gateway Flags ... (hex), one header line.
    const auto v4 = ipv4Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 to pass over the header line; the IPv6 table has none.
    for (qsizetype i = 1; i < v4.size(); ++i) {
        const auto f = v4[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 4)
            continue;
        bool ok = false;
        const unsigned flags = f[3].toUInt(&ok, 16);
        // Flags 0003 pass, while 0201 is up but a reject route and does not. interfaceUp() comes
        // last, so it is asked only about routes that passed the other tests.
        if (ok && f[1] == QLatin1String("00000000") && (flags & kRouteUp) && !(flags & kRouteReject) &&
            f[0] != QLatin1String("lo") && interfaceUp(f[0]))
            return true;
    }
    // /proc/net/ipv6_route: dest prefixlen src srclen nexthop metric refcnt use flags iface (hex).
    for (const auto &line : ipv6Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 10)
            continue;
        bool ok = false;
        const unsigned flags = f[8].toUInt(&ok, 16);
        // 32 zeros with prefix length 00 is ::/0, the IPv6 default route.
        if (ok && f[0] == QString(32, QLatin1Char('0')) && f[1] == QLatin1String("00") && (flags & kRouteUp) &&
            !(flags & kRouteReject) && f[9] != QLatin1String("lo") && interfaceUp(f[9]))
            return true;
    }
    return false;
}

bool ConnectionProbe::isConnected()
{
    if (const auto answer = networkManagerSaysConnected())
        return *answer;
    return hasDefaultRoute(readText(QStringLiteral("/proc/net/route")),
                           readText(QStringLiteral("/proc/net/ipv6_route")), interfaceIsUp);
}

} // namespace desktop
