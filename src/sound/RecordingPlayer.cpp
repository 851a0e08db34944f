#include "RecordingPlayer.h"

#include "GstHandles.h"
#include "PlayerError.h"
#include "RecordingFile.h"

#include <QMetaObject>

#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace sound {

namespace {

// playbin's flags: render the sound only, with its own volume control.
constexpr guint playAudio = 1u << 1;
constexpr guint playSoftVolume = 1u << 4;

// The highest nice value.
constexpr int lowestPriority = 19;

QString textOf(GstMessage *message)
{
    GError *rawError = nullptr;
    gchar *rawDebug = nullptr;
    gst_message_parse_error(message, &rawError, &rawDebug);
    const GErrorHandle error(rawError);
    const GCharHandle debug(rawDebug);
    return error && error->message ? QString::fromUtf8(error->message) : QString();
}

// The layer's text, or its stand-in when it has none.
QString orUnknown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Unknown error code") : text;
}

// GStreamer's start: it reads its registry of plugins or, on a user's
// first run, has a helper process load every installed plugin to make one,
// which takes seconds of processor time. That is done by a thread of the
// lowest priority, which the helper inherits, so that it never takes the
// processor from the window and pages still being drawn, or from the user.
// The thread ends with it: the pipeline's own threads, made later, and the
// sound server's, keep the normal priority, which a thread cannot get back.
void startGStreamerAtLowestPriority()
{
    std::jthread starter([] {
        ::setpriority(PRIO_PROCESS, ::gettid(), lowestPriority);
        gst_init(nullptr, nullptr);
    });
    starter.join();
}

} // namespace

// One recording: its file, the playbin reading it and, once it is the open
// one, the watch of the playbin's bus. Destroying it takes the pipeline to
// NULL, which ends GStreamer's threads, and removes the watch, so no message
// of this pipeline reaches the player afterwards.
struct RecordingPlayer::Pipeline {
    explicit Pipeline(const QString &path) : file(path)
    {
        GstElement *element = gst_element_factory_make("playbin", nullptr);
        if (!element)
            throw PlayerError(QStringLiteral("GStreamer's playbin element is not installed."));
        playbin.reset(GST_ELEMENT(gst_object_ref_sink(element)));
        g_object_set(playbin.get(), "uri", file.uri().constData(), "flags", playAudio | playSoftVolume, nullptr);
        bus.reset(gst_element_get_bus(playbin.get()));
    }

    // From now on the bus's messages, those waiting included, go to the
    // player, on the GLib main context that Qt's event loop runs.
    void watchFor(RecordingPlayer *player) { watch = gst_bus_add_watch(bus.get(), &Pipeline::onBusMessage, player); }

    // Takes the pipeline to PAUSED and waits until the recording is decoded
    // up to its first sound, then back to READY: every element is made,
    // every plugin loaded and the sound server connected, and the recording
    // is known to decode, but no stream waits at the server. True when it
    // got there with no error. What the bus holds by then is dropped.
    bool warmUp()
    {
        constexpr GstClockTime longestWait = 30 * GST_SECOND;
        if (gst_element_set_state(playbin.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ||
            gst_element_get_state(playbin.get(), nullptr, nullptr, longestWait) != GST_STATE_CHANGE_SUCCESS ||
            gst_element_set_state(playbin.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE || postedError())
            return false;
        gst_bus_set_flushing(bus.get(), TRUE);
        gst_bus_set_flushing(bus.get(), FALSE);
        return true;
    }

    ~Pipeline()
    {
        gst_element_set_state(playbin.get(), GST_STATE_NULL);
        if (watch != 0)
            gst_bus_remove_watch(bus.get());
    }

    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    // The error GStreamer has already posted, if any, without waiting.
    std::optional<QString> postedError() const
    {
        const GstMessageHandle message(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
        if (!message)
            return std::nullopt;
        return textOf(message.get());
    }

    // Runs on the UI thread, from Qt's event loop.
    static gboolean onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *player = static_cast<RecordingPlayer *>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR:
            player->onError(textOf(message));
            break;
        case GST_MESSAGE_EOS:
            player->onEndOfStream();
            break;
        case GST_MESSAGE_STATE_CHANGED:
            if (player->pipeline_ && GST_MESSAGE_SRC(message) == GST_OBJECT(player->pipeline_->playbin.get())) {
                GstState reached = GST_STATE_VOID_PENDING;
                gst_message_parse_state_changed(message, nullptr, &reached, nullptr);
                player->onPipelineState(reached);
            }
            break;
        default:
            break;
        }
        return G_SOURCE_CONTINUE;
    }

    RecordingFile file;
    GstObjectHandle<GstElement> playbin;
    GstObjectHandle<GstBus> bus;
    guint watch = 0;
};

RecordingPlayer::RecordingPlayer(QObject *parent) : QObject(parent) {}

RecordingPlayer::~RecordingPlayer() = default;

void RecordingPlayer::prepare(const QString &path)
{
    if (preparing_.joinable() || pipeline_)
        return;
    preparing_ = std::jthread([this, path] {
        std::shared_ptr<Pipeline> pipeline;
        try {
            // GStreamer starts here, not with the dialog nor at the first
            // Play: its start (a plugin scan on a first run) would delay the
            // site's pages or the sound.
            startGStreamerAtLowestPriority();
            pipeline = std::make_shared<Pipeline>(path);
        } catch (...) {
            return;
        }
        if (!pipeline->warmUp())
            return;
        QMetaObject::invokeMethod(
            this, [this, pipeline, path] { keepPrepared(pipeline, path); }, Qt::QueuedConnection);
    });
}

void RecordingPlayer::keepPrepared(std::shared_ptr<Pipeline> pipeline, const QString &path)
{
    if (pipeline_)
        return;
    prepared_ = std::move(pipeline);
    preparedPath_ = path;
    emit prepared();
}

std::shared_ptr<RecordingPlayer::Pipeline> RecordingPlayer::takePrepared(const QString &path)
{
    std::shared_ptr<Pipeline> pipeline = std::exchange(prepared_, nullptr);
    if (pipeline && preparedPath_ == path && pipeline->file.isStillAt(path))
        return pipeline;
    return nullptr;
}

void RecordingPlayer::open(const QString &path)
{
    close();
    path_ = path;
    std::shared_ptr<Pipeline> pipeline = takePrepared(path);
    if (!pipeline) {
        gst_init(nullptr, nullptr);
        pipeline = std::make_shared<Pipeline>(path);
    }
    if (gst_element_set_state(pipeline->playbin.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        throw PlayerError(orUnknown(pipeline->postedError().value_or(QString())));
    pipeline->watchFor(this);
    pipeline_ = std::move(pipeline);
    prerolled_ = false;
    atEnd_ = false;
    state_ = State::Stopped;
}

void RecordingPlayer::requireOpen() const
{
    if (!pipeline_)
        throw PlayerError(QStringLiteral("No MCI device open"));
}

// Asks the pipeline for the GStreamer state that stands for the player's.
void RecordingPlayer::setTarget(State state)
{
    state_ = state;
    gst_element_set_state(pipeline_->playbin.get(), state == State::Playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void RecordingPlayer::play()
{
    requireOpen();
    if (atEnd_) {
        const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        gst_element_seek_simple(pipeline_->playbin.get(), GST_FORMAT_TIME, flags, 0);
        atEnd_ = false;
    }
    setTarget(State::Playing);
}

void RecordingPlayer::pause()
{
    requireOpen();
    if (state_ == State::Playing)
        setTarget(State::Paused);
}

void RecordingPlayer::resume()
{
    requireOpen();
    if (state_ == State::Paused)
        setTarget(State::Playing);
}

void RecordingPlayer::stop()
{
    requireOpen();
    setTarget(State::Stopped);
}

void RecordingPlayer::close()
{
    if (!pipeline_)
        return;
    pipeline_.reset();
    state_ = State::Closed;
    emit stateChanged(State::Closed);
}

qint64 RecordingPlayer::position() const
{
    gint64 position = 0;
    if (!pipeline_ || !gst_element_query_position(pipeline_->playbin.get(), GST_FORMAT_TIME, &position)
        || position < 0)
        return 0;
    return position / GST_MSECOND;
}

void RecordingPlayer::onError(const QString &message)
{
    const QString text = orUnknown(message);
    if (!prerolled_) {
        // The recording never got ready: nothing is open, as after a failed open.
        close();
        emit openFailed(text);
        return;
    }
    setTarget(State::Stopped);
    emit playbackFailed(text);
}

void RecordingPlayer::onEndOfStream()
{
    if (state_ != State::Playing)
        return;
    // Stopped at the end; a later play rewinds first.
    atEnd_ = true;
    setTarget(State::Stopped);
    emit ended();
}

void RecordingPlayer::onPipelineState(int reached)
{
    if (reached >= GST_STATE_PAUSED)
        prerolled_ = true;
    const bool asked = state_ == State::Playing ? reached == GST_STATE_PLAYING : reached == GST_STATE_PAUSED;
    if (asked)
        emit stateChanged(state_);
}

} // namespace sound
