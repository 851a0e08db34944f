#include "UpdateChannel.h"

#include "BrandFailure.h"
#include "PackageMembers.h"
#include "TerminalText.h"
#include "UnpackedPackage.h"

#include <QRegularExpression>

namespace brand {

const QString UpdateChannel::kSourceMember = QStringLiteral("etc/apt/sources.list.d/zentravo.sources");
const QString UpdateChannel::kPreferencesMember = QStringLiteral("etc/apt/preferences.d/zentravo.pref");

namespace {

const QString kConffiles = QStringLiteral("DEBIAN/conffiles");
const QString kLintianOverrides = QStringLiteral("usr/share/lintian/overrides/zentravo");

// Lintian's word on a package that sets up an apt source: right for a
// package of Debian's own archive, not for a vendor's package whose source
// and pins are its purpose.
const QList<QByteArray> kOverrides = {
    "# The distributor's update folder, trusted for the program's package alone.",
    "zentravo: package-installs-apt-preferences [etc/apt/preferences.d/zentravo.pref]",
    "zentravo: package-installs-apt-sources [etc/apt/sources.list.d/zentravo.sources]"};

[[noreturn]] void refuseAddress(const QString &address, const QString &problem)
{
    throw BrandFailure(QStringLiteral("%1 cannot be the address for updates: %2; give the web address of the folder "
                                      "the copies are published in, like https://www.example.org/zentravo/")
                           .arg(terminalText(address), problem),
                       2);
}

} // namespace

QUrl UpdateChannel::checkedAddress(const QString &address)
{
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph || c.category() == QChar::Other_Format)
            refuseAddress(address, QStringLiteral("it holds a space or a control character"));
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        refuseAddress(address, QStringLiteral("it is not a web address"));
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        refuseAddress(address, QStringLiteral("it does not start with https:// or http://"));
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        refuseAddress(address, QStringLiteral("it has a user name, a password, a query or a fragment"));
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!host.match(url.host(QUrl::FullyEncoded)).hasMatch())
        refuseAddress(address, QStringLiteral("its host is not a host name or an IPv4 address"));
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path(QUrl::FullyEncoded) + QLatin1Char('/'), QUrl::StrictMode);
    if (!url.isValid())
        refuseAddress(address, QStringLiteral("it is not a web address"));
    return url;
}

QByteArray UpdateChannel::sourceFile(const QUrl &address, const QByteArray &publicKey)
{
    QByteArray key;
    for (const QByteArray &line : publicKey.trimmed().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        key += trimmed.isEmpty() ? QByteArray(" .\n") : " " + trimmed + "\n";
    }
    return "# Updates of this copy of Zentravo from the distributor who made it: apt\n"
           "# takes the program's own package from here and nothing else (see\n"
           "# /etc/apt/preferences.d/zentravo.pref). Set Enabled: no to stop them.\n"
           "Types: deb\n"
           "URIs: " + address.toString(QUrl::FullyEncoded).toUtf8() + "\n"
           "Suites: ./\n"
           "Signed-By:\n" + key;
}

QByteArray UpdateChannel::preferencesFile(const QUrl &address)
{
    const QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    return "Explanation: the program itself comes from its distributor's update folder\n"
           "Package: zentravo\n"
           "Pin: origin \"" + host + "\"\n"
           "Pin-Priority: 500\n"
           "\n"
           "Explanation: nothing else ever comes from there\n"
           "Package: *\n"
           "Pin: origin \"" + host + "\"\n"
           "Pin-Priority: -1\n";
}

qint64 UpdateChannel::apply(const UnpackedPackage &package, const QUrl &address, const QByteArray &publicKey,
                            QByteArray *md5sums)
{
    const QList<QString> members = {kSourceMember, kPreferencesMember};
    qint64 change = 0;
    for (const QString &member : members)
        if (const auto old = package.read(member))
            change -= old->size();
    QList<QByteArray> conffiles;
    if (const auto listed = package.read(kConffiles))
        for (const QByteArray &line : listed->split('\n'))
            if (!line.trimmed().isEmpty() && line.trimmed() != "/" + kSourceMember.toUtf8() &&
                line.trimmed() != "/" + kPreferencesMember.toUtf8())
                conffiles << line.trimmed();
    if (address.isEmpty()) {
        for (const QString &member : members) {
            package.remove(member);
            *md5sums = withoutMd5(*md5sums, member);
        }
    } else {
        const QByteArray files[] = {sourceFile(address, publicKey), preferencesFile(address)};
        for (int i = 0; i < 2; ++i) {
            package.write(members[i], 0644, files[i]);
            *md5sums = withMd5(*md5sums, members[i], files[i]);
            change += files[i].size();
            conffiles << "/" + members[i].toUtf8();
        }
    }
    QList<QByteArray> overrides;
    if (const auto old = package.read(kLintianOverrides)) {
        change -= old->size();
        for (const QByteArray &line : old->split('\n'))
            if (!line.isEmpty() && !kOverrides.contains(line))
                overrides << line;
    }
    if (!address.isEmpty())
        overrides += kOverrides;
    if (overrides.isEmpty()) {
        package.remove(kLintianOverrides);
        *md5sums = withoutMd5(*md5sums, kLintianOverrides);
    } else {
        const QByteArray file = overrides.join('\n') + '\n';
        package.write(kLintianOverrides, 0644, file);
        *md5sums = withMd5(*md5sums, kLintianOverrides, file);
        change += file.size();
    }
    if (conffiles.isEmpty())
        package.remove(kConffiles);
    else
        package.write(kConffiles, 0644, conffiles.join('\n') + '\n');
    return change;
}

} // namespace brand
