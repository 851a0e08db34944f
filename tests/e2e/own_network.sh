#!/usr/bin/env bash
# A network of one's own for an end-to-end test: runs COMMAND in new
# network, mount and process namespaces with loopback up and a default route
# into a link with nothing behind it, so that the program's connection check
# sees a network while nothing leaves the namespace. The demo program
# reaches its site on a fixed loopback port: in a namespace of its own, each
# test has that port to itself, beside other tests and beside a hand run of
# the demo on this machine. /sys is mounted again in the mount namespace, so
# that it names the namespace's own links (the connection check reads their
# state there). The X servers' socket files get a folder of the namespace's
# own: an X server listens on a socket in the network namespace and on a
# file of the same display number in /tmp/.X11-unix, where without it each
# test's server would take the last one's place, and a program that reaches
# the display through the file (from a network namespace further in) would
# find another test's server. In a process namespace of its own, the test is
# the first process: what it starts and leaves behind (a session bus or
# sound server that went to the background, a program it could not end) is
# ended with it, also when CTest ends it at its timeout, and its view of
# /proc holds its own processes only.
#
#   own_network.sh check          status 0 when the namespaces can be made here
#   own_network.sh run COMMAND... runs COMMAND inside them (unshare, in the
#                                 caller's process, waits for it and gives
#                                 its status; its end ends COMMAND)
#
# It nests: inside another network namespace (the other release's chroot
# runs its tests in one) each test still gets a network of its own.
set -euo pipefail

# The steps inside the new namespaces; "$@" is the command to become.
inside='
    mkdir -p /tmp/.X11-unix &&
        mount -t tmpfs -o mode=1777 own-x11-sockets /tmp/.X11-unix &&
        mount -t sysfs sysfs /sys &&
        ip link set lo up &&
        ip link add zentravo0 type veth peer name zentravo1 &&
        ip link set zentravo1 up && ip link set zentravo0 up &&
        ip address add 192.0.2.1/24 dev zentravo0 &&
        ip route add default via 192.0.2.2 dev zentravo0 || exit 125
    exec "$@"
'

case ${1:-} in
check)
    [[ $(id -u) == 0 ]] || exit 1
    command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 || exit 1
    exec unshare --net --mount --propagation private --pid --fork --kill-child --mount-proc \
        -- bash -c "$inside" own-network true >/dev/null 2>&1
    ;;
run)
    shift
    (($#)) || { echo "own_network.sh run: no command" >&2; exit 2; }
    exec unshare --net --mount --propagation private --pid --fork --kill-child --mount-proc \
        -- bash -c "$inside" own-network "$@"
    ;;
*)
    echo "usage: own_network.sh check | run COMMAND..." >&2
    exit 2
    ;;
esac
