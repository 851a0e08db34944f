// A stand-in desktop portal on the session bus for the end-to-end tests:
//   stand-in-portal SCHEME    serves the colour scheme SCHEME (0, 1 dark, 2)
// On SIGUSR1 it changes to the other of light and dark and says so.
#include "StandInBus.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPair[2];
void onSignal(int) { [[maybe_unused]] auto w = ::write(signalPair[1], "x", 1); }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const uint scheme = argc > 1 ? QByteArray(argv[1]).toUInt() : 0;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "stand-in-portal: no session bus\n");
        return 1;
    }
    testsupport::StandInPortal portal(bus, scheme);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0)
        return 1;
    QSocketNotifier notifier(signalPair[0], QSocketNotifier::Read);
    uint shown = scheme;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        [[maybe_unused]] auto r = ::read(signalPair[0], &byte, 1);
        shown = shown == 1 ? 2 : 1;
        portal.changeColorScheme(shown);
    });
    std::signal(SIGUSR1, onSignal);
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
