#include "LoopbackSite.h"

#include <QTcpSocket>

namespace testsupport {

LoopbackSite::LoopbackSite()
{
    // With no port given the system picks a free one, which address() reads back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    });
}

QString LoopbackSite::address(const char *path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
}

void LoopbackSite::release(const QByteArray &path)
{
    // Lifted first, so later requests for the path are answered at once.
    held.remove(path);
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (qsizetype i = waiting_.size() - 1; i >= 0; --i) {
        if (waiting_[i].second != path)
            continue;
        send(waiting_[i].first, path);
        waiting_.removeAt(i);
    }
}

void LoopbackSite::answer(QTcpSocket *socket)
{
    QByteArray &received = buffers_[socket];
    received += socket->readAll();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // A form's body follows its headers.
    qsizetype bodyLength = 0;
    for (const QByteArray &line : received.left(headerEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            bodyLength = line.mid(15).trimmed().toLongLong();
    if (received.size() < headerEnd + 4 + bodyLength)
        return;
    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.value(1);
    received.remove(0, headerEnd + 4 + bodyLength);
    requested.append(path);
    methods.append(requestLine.value(0));
    if (held.contains(path))
        waiting_.append({socket, path});
    else
        send(socket, path);
}

void LoopbackSite::send(QTcpSocket *socket, const QByteArray &path)
{
    const auto page = pages.constFind(path);
    const Page shown = page == pages.constEnd() ? Page{"text/plain", "missing", {}, "404 Not Found"} : *page;
    const QByteArray &status = shown.status;
    // A page may state a length of its own (a download larger than it is).
    const QByteArray length = shown.headers.contains("Content-Length:")
                                  ? QByteArray()
                                  : "Content-Length: " + QByteArray::number(shown.body.size()) + "\r\n";
    // The connection stays open after the answer, so the client finds the body's end by the stated
    // length.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + shown.type + "\r\n" + length + shown.headers + "\r\n" +
                  shown.body);
}

} // namespace testsupport
