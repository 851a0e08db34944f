#include "PackageMembers.h"

#include <QCryptographicHash>
#include <QList>

namespace brand {

QByteArray withoutMd5(const QByteArray &md5sums, const QString &member)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : md5sums.split('\n'))
        if (!line.isEmpty() && !line.endsWith("  " + member.toUtf8()))
            kept << line;
    return kept.isEmpty() ? QByteArray() : kept.join('\n') + '\n';
}

QByteArray withMd5Hex(const QByteArray &md5sums, const QString &member, const QByteArray &md5Hex)
{
    QList<QByteArray> lines = md5sums.split('\n');
    bool found = false;
    for (QByteArray &line : lines)
        if (line.endsWith("  " + member.toUtf8())) {
            line = md5Hex + "  " + member.toUtf8();
            found = true;
        }
    if (!found) {
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        lines << md5Hex + "  " + member.toUtf8() << QByteArray();
    }
    return lines.join('\n');
}

QByteArray withMd5(const QByteArray &md5sums, const QString &member, const QByteArray &bytes)
{
    return withMd5Hex(md5sums, member, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace brand
