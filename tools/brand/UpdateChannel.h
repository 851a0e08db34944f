#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace brand {

class UnpackedPackage;

// The apt source a branded package carries for the distributor's update
// folder, and the pins that let apt take only the program's own package
// from it. Both are conffiles of the package: dpkg keeps a member's own
// change to them (a source the member turned off stays off) and removes
// them when the package is purged.
class UpdateChannel {
public:
    // The files' places in the package.
    static const QString kSourceMember;       // etc/apt/sources.list.d/zentravo.sources
    static const QString kPreferencesMember;  // etc/apt/preferences.d/zentravo.pref

    // Checks the address the distributor gave with --updates: http or https,
    // a host name (letters, digits, dots and hyphens) or IPv4 address, no
    // user, query or fragment, no space or control character. Throws
    // BrandFailure saying what to give. A path gains its final "/".
    static QUrl checkedAddress(const QString &address);

    // The deb822 source: the folder at `address`, trusted for the key in
    // `publicKey` (armoured) alone, which it carries inline.
    static QByteArray sourceFile(const QUrl &address, const QByteArray &publicKey);
    // The pins: the program's package from the address's host at apt's
    // usual priority, every other package of that host never (-1). They
    // match the host the source names, which the member's machine holds,
    // not a field of the folder's own Release file, which the folder could
    // change.
    static QByteArray preferencesFile(const QUrl &address);

    // Puts both files into the unpacked package and lists them in its
    // conffiles; with no address, takes out what an earlier copy carried, so
    // that a copy of a copy never keeps another distributor's channel.
    // Returns the change in the package's installed size, in bytes.
    static qint64 apply(const UnpackedPackage &package, const QUrl &address, const QByteArray &publicKey,
                        QByteArray *md5sums);
};

} // namespace brand
