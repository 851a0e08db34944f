#include "GstAudioDevice.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMetaObject>
#include <QThread>

#include <gst/gst.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

template <class T>
struct GstObjectDeleter {
    void operator()(T *object) const { gst_object_unref(object); }
};
template <class T>
using GstPtr = std::unique_ptr<T, GstObjectDeleter<T>>;

struct GErrorDeleter {
    void operator()(GError *error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GFreeDeleter {
    void operator()(gchar *text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// playbin's flags: render the sound only, with its own volume control.
constexpr guint playAudio = 1u << 1;
constexpr guint playSoftVolume = 1u << 4;

// How long one look at the pipeline's state blocks the UI thread.
constexpr GstClockTime stateSlice = 20 * GST_MSECOND;
// How long a failed state change waits for the error that explains it.
constexpr int failureGraceMs = 500;

void initGStreamer()
{
    static const bool initialised = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)initialised;
}

int resultFor(const GError *error)
{
    if (error->domain == GST_RESOURCE_ERROR) {
        if (error->code == GST_RESOURCE_ERROR_NOT_FOUND || error->code == GST_RESOURCE_ERROR_OPEN_READ)
            return MediaResult::FileNotFound;
        return MediaResult::Hardware;
    }
    if (error->domain == GST_STREAM_ERROR)
        return MediaResult::InvalidFile;
    return MediaResult::Internal;
}

} // namespace

// The playbin, its bus and the first failure GStreamer reported since the
// last command cleared it. The failure is written from GStreamer's threads.
struct GstAudioDevice::Pipeline {
    explicit Pipeline(GstAudioDevice *owner) : owner(owner) {}

    ~Pipeline()
    {
        if (playbin)
            gst_element_set_state(playbin.get(), GST_STATE_NULL);
        if (bus)
            gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
        if (recording >= 0)
            ::close(recording);
    }

    void clearFailure()
    {
        std::lock_guard lock(mutex);
        failure = MediaResult::Success;
        failureText.clear();
    }

    // Runs on the thread that posted the message. Errors and the end of the
    // stream are passed on to the UI thread; every message is dropped here,
    // nothing stays on the bus.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<Pipeline *>(data);
        GstAudioDevice *owner = self->owner;
        const unsigned generation = owner->generation_.load();
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            GError *rawError = nullptr;
            gchar *rawDebug = nullptr;
            gst_message_parse_error(message, &rawError, &rawDebug);
            const GErrorPtr error(rawError);
            const GCharPtr debug(rawDebug);
            {
                std::lock_guard lock(self->mutex);
                if (self->failure == MediaResult::Success) {
                    self->failure = resultFor(error.get());
                    self->failureText = QString::fromUtf8(error->message);
                }
            }
            QMetaObject::invokeMethod(
                owner, [owner, generation] { owner->onBusError(generation); }, Qt::QueuedConnection);
            break;
        }
        case GST_MESSAGE_EOS:
            QMetaObject::invokeMethod(
                owner, [owner, generation] { owner->onEndOfStream(generation); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        // A dropped message is the handler's to release: it holds a
        // reference to the element that posted it, and through that the
        // whole pipeline.
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    GstAudioDevice *const owner;
    GstPtr<GstElement> playbin;
    GstPtr<GstBus> bus;
    // The recording, opened by the device and read by playbin through the
    // process's entry for this descriptor.
    int recording = -1;
    std::mutex mutex;
    int failure = MediaResult::Success;
    QString failureText;
};

GstAudioDevice::GstAudioDevice(const QString &sinkFactory, QObject *parent)
    : AudioDevice(parent), sinkFactory_(sinkFactory)
{
}

GstAudioDevice::~GstAudioDevice() { close(); }

int GstAudioDevice::fail(int result, const QString &text)
{
    texts_.insert(result, text);
    return result;
}

bool GstAudioDevice::hasFailure() const
{
    std::lock_guard lock(pipeline_->mutex);
    return pipeline_->failure != MediaResult::Success;
}

// The failure GStreamer reported, or the fallback when it reported none.
// A state change can be seen to fail before the element that failed has
// posted its error from its streaming thread: that error is waited for
// a little.
int GstAudioDevice::takeFailure(int fallback, const QString &fallbackText)
{
    const QDeadlineTimer grace(failureGraceMs);
    while (!hasFailure() && !grace.hasExpired())
        QThread::msleep(5);
    int result = fallback;
    QString text = fallbackText;
    {
        std::lock_guard lock(pipeline_->mutex);
        if (pipeline_->failure != MediaResult::Success) {
            result = pipeline_->failure;
            text = pipeline_->failureText;
        }
    }
    return fail(result, text);
}

// Waits, within the command timeout, until the pipeline has reached the
// target state or GStreamer has reported a failure.
int GstAudioDevice::waitForState(int target)
{
    GstElement *playbin = pipeline_->playbin.get();
    const QDeadlineTimer deadline(commandTimeoutMs);
    for (;;) {
        if (hasFailure())
            break;
        GstState current = GST_STATE_VOID_PENDING;
        GstState pending = GST_STATE_VOID_PENDING;
        const GstStateChangeReturn change = gst_element_get_state(playbin, &current, &pending, stateSlice);
        if (change == GST_STATE_CHANGE_FAILURE)
            return takeFailure(MediaResult::Hardware,
                               QStringLiteral("The sound device could not change its state."));
        if (change != GST_STATE_CHANGE_ASYNC && current == target)
            return MediaResult::Success;
        if (deadline.hasExpired())
            return takeFailure(MediaResult::DeviceNotReady,
                               QStringLiteral("The sound device did not get ready in time."));
    }
    return takeFailure(MediaResult::Internal, {});
}

int GstAudioDevice::open(const QString &path)
{
    close();
    initGStreamer();
    auto pipeline = std::make_unique<Pipeline>(this);

    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return fail(MediaResult::Internal, QStringLiteral("GStreamer's playbin element is not installed."));
    pipeline->playbin.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));

    // The file is opened here, without blocking, and only a regular file is
    // played: GStreamer's file source would wait on the UI thread for ever
    // for a writer to a FIFO of that name. Playing through the descriptor
    // also keeps the file the player checked, whatever happens to its name.
    pipeline->recording = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipeline->recording < 0)
        return fail(MediaResult::FileNotFound, errno == ENOENT || errno == ENOTDIR
                                                   ? QStringLiteral("Resource not found.")
                                                   : QStringLiteral("Could not open resource for reading."));
    struct stat info {};
    if (::fstat(pipeline->recording, &info) != 0 || !S_ISREG(info.st_mode))
        return fail(MediaResult::InvalidFile, QStringLiteral("The recording is not a regular file."));
    const QByteArray uri = QByteArrayLiteral("file:///proc/self/fd/") + QByteArray::number(pipeline->recording);
    g_object_set(playbin, "uri", uri.constData(), "flags", playAudio | playSoftVolume, nullptr);

    const QByteArray sinkName = sinkFactory_.isEmpty() ? QByteArrayLiteral("autoaudiosink") : sinkFactory_.toUtf8();
    GstElement *rawSink = gst_element_factory_make(sinkName.constData(), nullptr);
    if (!rawSink)
        return fail(MediaResult::Hardware,
                    QStringLiteral("The sound output %1 is not installed.").arg(QString::fromUtf8(sinkName)));
    const GstPtr<GstElement> sink(GST_ELEMENT(gst_object_ref_sink(rawSink)));
    if (!sinkFactory_.isEmpty() && g_object_class_find_property(G_OBJECT_GET_CLASS(sink.get()), "sync"))
        g_object_set(sink.get(), "sync", TRUE, nullptr);
    g_object_set(playbin, "audio-sink", sink.get(), nullptr);

    pipeline->bus.reset(gst_element_get_bus(playbin));
    gst_bus_set_sync_handler(pipeline->bus.get(), &Pipeline::onBusMessage, pipeline.get(), nullptr);
    pipeline_ = std::move(pipeline);

    int result = MediaResult::Success;
    if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        result = takeFailure(MediaResult::Hardware, QStringLiteral("The recording could not be opened."));
    else
        result = waitForState(GST_STATE_PAUSED);
    if (result != MediaResult::Success) {
        pipeline_.reset();
        return result;
    }
    mode_ = MediaMode::Stopped;
    atEnd_ = false;
    length_ = -1;
    return MediaResult::Success;
}

QString GstAudioDevice::errorText(int result) const { return texts_.value(result); }

int GstAudioDevice::play()
{
    if (!pipeline_)
        return fail(MediaResult::DeviceNotReady, QStringLiteral("No recording is open."));
    pipeline_->clearFailure();
    ++generation_;
    if (gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return takeFailure(MediaResult::Hardware, QStringLiteral("The sound device could not play."));
    mode_ = MediaMode::Playing;
    return MediaResult::Success;
}

int GstAudioDevice::pause()
{
    if (!pipeline_)
        return fail(MediaResult::DeviceNotReady, QStringLiteral("No recording is open."));
    pipeline_->clearFailure();
    gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PAUSED);
    const int result = waitForState(GST_STATE_PAUSED);
    mode_ = result == MediaResult::Success ? MediaMode::Paused : MediaMode::Stopped;
    return result;
}

int GstAudioDevice::resume()
{
    if (!pipeline_)
        return fail(MediaResult::DeviceNotReady, QStringLiteral("No recording is open."));
    if (mode_ != MediaMode::Paused)
        return fail(MediaResult::NotApplicable, QStringLiteral("The recording is not paused."));
    pipeline_->clearFailure();
    if (gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return takeFailure(MediaResult::Hardware, QStringLiteral("The sound device could not play."));
    mode_ = MediaMode::Playing;
    return MediaResult::Success;
}

int GstAudioDevice::stop()
{
    if (!pipeline_)
        return fail(MediaResult::DeviceNotReady, QStringLiteral("No recording is open."));
    pipeline_->clearFailure();
    ++generation_;
    gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PAUSED);
    const int result = waitForState(GST_STATE_PAUSED);
    mode_ = MediaMode::Stopped;
    return result;
}

int GstAudioDevice::close()
{
    ++generation_;
    pipeline_.reset(); // to the NULL state: GStreamer's threads have ended
    mode_ = MediaMode::NotReady;
    atEnd_ = false;
    length_ = -1;
    return MediaResult::Success;
}

int GstAudioDevice::seekToStart()
{
    if (!pipeline_)
        return fail(MediaResult::DeviceNotReady, QStringLiteral("No recording is open."));
    ++generation_;
    const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!gst_element_seek_simple(pipeline_->playbin.get(), GST_FORMAT_TIME, flags, 0))
        return fail(MediaResult::UnsupportedFunction, QStringLiteral("The recording cannot be rewound."));
    atEnd_ = false;
    return MediaResult::Success;
}

qint64 GstAudioDevice::position() const
{
    if (!pipeline_)
        return 0;
    if (atEnd_)
        return length();
    gint64 position = 0;
    if (!gst_element_query_position(pipeline_->playbin.get(), GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return position / GST_MSECOND;
}

qint64 GstAudioDevice::length() const
{
    if (!pipeline_)
        return 0;
    if (length_ < 0) {
        gint64 duration = 0;
        if (gst_element_query_duration(pipeline_->playbin.get(), GST_FORMAT_TIME, &duration) && duration >= 0)
            length_ = duration / GST_MSECOND;
    }
    return length_ < 0 ? 0 : length_;
}

void GstAudioDevice::onEndOfStream(unsigned generation)
{
    if (!pipeline_ || generation != generation_.load() || mode_ != MediaMode::Playing)
        return;
    // Stopped at the end: the sinks keep the last position; a later play
    // rewinds first.
    gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PAUSED);
    atEnd_ = true;
    mode_ = MediaMode::Stopped;
    emit playbackEnded(MediaResult::Success);
}

void GstAudioDevice::onBusError(unsigned generation)
{
    // A failure while a command waits is that command's result; only one
    // during playback ends it here.
    if (!pipeline_ || generation != generation_.load() || !hasFailure()
        || (mode_ != MediaMode::Playing && mode_ != MediaMode::Paused))
        return;
    const int result = takeFailure(MediaResult::Hardware, QStringLiteral("Playback failed."));
    gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PAUSED);
    mode_ = MediaMode::Stopped;
    emit playbackEnded(result);
}

} // namespace platform
