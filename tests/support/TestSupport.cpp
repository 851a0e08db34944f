/*
 * Gives tests file access, fixture paths and a wait that polls a condition from a timer inside a
 * running event loop.
 */
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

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

bool waitInEventLoop(const std::function<bool()> &condition, int timeoutMs)
{
    // No loop is started when the condition already holds.
    if (condition())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    look.start();
    loop.exec();
    // Asked afresh: the loop may have quit on the deadline, and a condition that has come true by
    // now still counts.
    return condition();
}

} // namespace testsupport
