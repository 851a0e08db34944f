// A helper of bench/idle: counts what is drawn on the screen for a while.
//
//   count_damage SECONDS
//
// It watches the root window through the X Damage extension, which reports
// every drawing into any window of the screen, and prints "ready" once it
// watches; after SECONDS it prints the number of damage reports and the
// damaged area in pixels ("REPORTS PIXELS") and ends with 0. It ends with 1
// when the display or the extension is missing, 2 on wrong arguments.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct ConnectionClose {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

int main(int argc, char **argv)
{
    char *end = nullptr;
    const double seconds = argc == 2 ? std::strtod(argv[1], &end) : 0.0;
    if (argc != 2 || !end || *end != '\0' || seconds <= 0) {
        std::fprintf(stderr, "usage: count_damage SECONDS (needs a display)\n");
        return 2;
    }
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, ConnectionClose> connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "count_damage: no display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection.get(), &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "count_damage: the display has no Damage extension\n");
        return 1;
    }
    const Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection.get(), xcb_damage_query_version(connection.get(), XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    if (!version) {
        std::fprintf(stderr, "count_damage: the Damage extension did not answer\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    // Raw rectangles: one report for each drawing, never merged into a region
    // that stops reporting until it is cleared.
    const xcb_damage_damage_t damage = xcb_generate_id(connection.get());
    xcb_damage_create(connection.get(), damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A new damage object reports the whole screen once: that report comes
    // before the answer to a round trip, and is not counted.
    const Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    while (xcb_generic_event_t *initial = xcb_poll_for_queued_event(connection.get()))
        std::free(initial);
    std::printf("ready\n");
    std::fflush(stdout);

    const int damageNotify = extension->first_event + XCB_DAMAGE_NOTIFY;
    long long reports = 0;
    long long pixels = 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    pollfd watched{xcb_get_file_descriptor(connection.get()), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection.get())) {
            const Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) == damageNotify) {
                const auto *notify = reinterpret_cast<const xcb_damage_notify_event_t *>(event.get());
                ++reports;
                pixels += static_cast<long long>(notify->area.width) * notify->area.height;
            }
        }
        if (xcb_connection_has_error(connection.get())) {
            std::fprintf(stderr, "count_damage: the display went away\n");
            return 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        ::poll(&watched, 1, static_cast<int>(left));
    }
    std::printf("%lld %lld\n", reports, pixels);
    return 0;
}
