// A helper of bench/startup: waits until a colour first shows on the screen
// and prints when, the moment a page is first painted.
//
//   wait_for_colour '#1d6fa5' TIMEOUT_S
//
// Every few milliseconds it reads the middle column of the primary screen
// and looks for a run of pixels of the colour (each channel within a small
// tolerance, the run as tall as a page's header at least). It prints "ready"
// once it watches, then the wall-clock time the colour was first seen, in
// seconds since the epoch with microseconds (as bash's EPOCHREALTIME), and
// ends with 0; with 1 when the time ran out, 2 on wrong arguments.
#include <QColor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int channelTolerance = 3;
constexpr int shortestRun = 24;
constexpr int pollMilliseconds = 5;

bool near(int a, int b) { return std::abs(a - b) <= channelTolerance; }

bool columnShows(const QImage &column, QColor colour)
{
    int run = 0;
    for (int y = 0; y < column.height(); ++y) {
        const QRgb pixel = column.pixel(0, y);
        const bool match = near(qRed(pixel), colour.red()) && near(qGreen(pixel), colour.green()) &&
                           near(qBlue(pixel), colour.blue());
        run = match ? run + 1 : 0;
        if (run >= shortestRun)
            return true;
    }
    return false;
}

double wallClockSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool timeoutGiven = false;
    const double timeoutSeconds = arguments.size() == 3 ? arguments[2].toDouble(&timeoutGiven) : 0.0;
    const QColor colour = arguments.size() == 3 ? QColor::fromString(arguments[1]) : QColor();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!colour.isValid() || !timeoutGiven || timeoutSeconds <= 0 || !screen) {
        std::fprintf(stderr, "usage: wait_for_colour COLOUR TIMEOUT_S (needs a display)\n");
        return 2;
    }
    const QRect area = screen->geometry();
    const int x = area.width() / 2;
    const QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds * 1000));

    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(pollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QImage column = screen->grabWindow(0, x, 0, 1, area.height()).toImage();
        if (columnShows(column, colour)) {
            std::printf("%.6f\n", wallClockSeconds());
            std::fflush(stdout);
            app.exit(0);
        } else if (deadline.hasExpired()) {
            app.exit(1);
        }
    });
    // The first look happens before "ready": a colour already on the screen
    // belongs to no run of the program measured.
    if (columnShows(screen->grabWindow(0, x, 0, 1, area.height()).toImage(), colour)) {
        std::fprintf(stderr, "wait_for_colour: the colour is already on the screen\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    poll.start();
    return app.exec();
}
