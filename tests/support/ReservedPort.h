#pragma once

#include <QString>
#include <QtGlobal>

namespace testsupport {

// A loopback port held for the test and not listened on: a connection to it
// is refused, as to a site that is down, and no other process on the
// machine can take the port meanwhile (a port closed and opened again
// could be taken by anyone in between). listen() then opens it for a
// server, on the very socket that held it.
class ReservedPort {
public:
    ReservedPort();
    ~ReservedPort();
    ReservedPort(const ReservedPort &) = delete;
    ReservedPort &operator=(const ReservedPort &) = delete;

    quint16 port() const { return port_; }
    QString address(const char *path) const;
    // Starts listening and hands the socket over (for
    // QTcpServer::setSocketDescriptor); -1 when it cannot.
    qintptr listen();

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

} // namespace testsupport
