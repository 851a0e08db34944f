#include "AppStreamRelease.h"

#include "PackageMembers.h"
#include "UnpackedPackage.h"

namespace brand {

const QString kMetainfoMember = QStringLiteral("usr/share/metainfo/org.zentravo.zentravo.metainfo.xml");

QByteArray withCopyRelease(const QByteArray &metainfo, const QString &version, const QString &date)
{
    // The version is made of characters a Debian version allows, none of
    // them special in XML; the date of digits and hyphens.
    const QByteArray attributes = "version=\"" + version.toUtf8() + "\"";
    if (metainfo.contains(attributes))
        return metainfo;
    const qsizetype releases = metainfo.indexOf("<releases>");
    if (releases < 0)
        return metainfo;
    const qsizetype at = releases + qsizetype(sizeof "<releases>" - 1);
    const QByteArray release = "\n    <release " + attributes + " date=\"" + date.toUtf8() +
                               "\">\n"
                               "      <description>\n"
                               "        <p>A new copy from your distributor: the program with their latest photograph,\n"
                               "        letter and greeting.</p>\n"
                               "      </description>\n"
                               "    </release>";
    return metainfo.left(at) + release + metainfo.mid(at);
}

qint64 addCopyRelease(const UnpackedPackage &package, const QString &version, const QString &date,
                      QByteArray *md5sums)
{
    const auto metainfo = package.read(kMetainfoMember);
    if (!metainfo)
        return 0;
    const QByteArray updated = withCopyRelease(*metainfo, version, date);
    if (updated == *metainfo)
        return 0;
    package.write(kMetainfoMember, 0644, updated);
    *md5sums = withMd5(*md5sums, kMetainfoMember, updated);
    return updated.size() - metainfo->size();
}

} // namespace brand
