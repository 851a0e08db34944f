#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace testsupport {

// A site on loopback that answers GET (and POST, whatever its form) with
// fixed pages and notes each path and method it is asked for. A path that is held gets its answer only when released.
class LoopbackSite : public QTcpServer {
public:
    struct Page {
        QByteArray type;
        QByteArray body;
        QByteArray headers;  // each ending in CR LF; a Content-Length here replaces the body's
        QByteArray status = "200 OK";
    };
    QMap<QByteArray, Page> pages;
    QList<QByteArray> requested;
    QList<QByteArray> methods;  // of each request, in the order of requested
    QSet<QByteArray> held;

    LoopbackSite();
    QString address(const char *path) const;
    void release(const QByteArray &path);

private:
    void answer(QTcpSocket *socket);
    void send(QTcpSocket *socket, const QByteArray &path);
    QMap<QTcpSocket *, QByteArray> buffers_;
    QList<QPair<QTcpSocket *, QByteArray>> waiting_;
};

} // namespace testsupport
