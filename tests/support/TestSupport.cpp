#include "TestSupport.h"

#include <QFile>

namespace testsupport {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QString testData(const QString &name) { return QStringLiteral(ZENTRAVO_TEST_DATA "/") + name; }

QString distributorFile(const QString &name)
{
    return QStringLiteral(ZENTRAVO_SOURCE_DIR "/resources/distributor/") + name;
}

} // namespace testsupport
