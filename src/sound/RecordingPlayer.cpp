#include "RecordingPlayer.h"

#include "GstHandles.h"
#include "PlayerError.h"
#include "RecordingFile.h"

#include <QMetaObject>

#include <optional>
#include <unistd.h>
#include <utility>

namespace sound {

namespace {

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

} // namespace

// One recording: its file, the playbin reading it and, once it is the open
// one, the watch of the playbin's bus. Destroying it takes the pipeline to
// NULL, which ends GStreamer's threads, and removes the watch, so no message
// of this pipeline reaches the player afterwards.
struct RecordingPlayer::Pipeline {
    explicit Pipeline(const QString &path) : file(path)
    {
        playbin = makePlaybin(file.uri());
        bus.reset(gst_element_get_bus(playbin.get()));
    }

    // From now on the bus's messages, those waiting included, go to the
    // player, on the GLib main context that Qt's event loop runs.
    void watchFor(RecordingPlayer *player) { watch = gst_bus_add_watch(bus.get(), &Pipeline::onBusMessage, player); }

    // Decodes the recording up to its first sound in a pipeline of its own
    // whose output drops the sound: every plugin the recording needs is
    // loaded, and the recording is known to decode. True when it got there
    // with no error; nothing of it is left afterwards.
    bool decodesIntoNothing() const
    {
        constexpr GstClockTime longestWait = 30 * GST_SECOND;
        const GstObjectHandle<GstElement> trial = makePlaybin(file.uri());
        // Raw sound only: an output that takes anything would be handed the
        // undecoded stream, and no decoder would load.
        GstElement *nowhere = gst_parse_bin_from_description("capsfilter caps=audio/x-raw ! fakesink sync=false",
                                                             TRUE, nullptr);
        if (!nowhere)
            return false;
        g_object_set(trial.get(), "audio-sink", nowhere, nullptr);
        const GstObjectHandle<GstBus> trialBus(gst_element_get_bus(trial.get()));
        const bool decoded =
            gst_element_set_state(trial.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE &&
            gst_element_get_state(trial.get(), nullptr, nullptr, longestWait) == GST_STATE_CHANGE_SUCCESS &&
            !GstMessageHandle(gst_bus_pop_filtered(trialBus.get(), GST_MESSAGE_ERROR));
        gst_element_set_state(trial.get(), GST_STATE_NULL);
        return decoded;
    }

    // Makes the desktop's sound output and connects it to the sound server,
    // as the pipeline's output: no stream is made until the pipeline is
    // started. True when the output is there and connected.
    bool connectOutput()
    {
        GstElement *element = gst_element_factory_make("autoaudiosink", nullptr);
        if (!element)
            return false;
        output.reset(GST_ELEMENT(gst_object_ref_sink(element)));
        if (gst_element_set_state(output.get(), GST_STATE_READY) != GST_STATE_CHANGE_SUCCESS)
            return false;
        g_object_set(playbin.get(), "audio-sink", output.get(), nullptr);
        return true;
    }

    ~Pipeline()
    {
        gst_element_set_state(playbin.get(), GST_STATE_NULL);
        // A connected output the pipeline never started is not the
        // pipeline's to end.
        if (output)
            gst_element_set_state(output.get(), GST_STATE_NULL);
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

    // A playbin that plays only the sound of uri, with its own volume control.
    static GstObjectHandle<GstElement> makePlaybin(const QByteArray &uri)
    {
        GstElement *element = gst_element_factory_make("playbin", nullptr);
        if (!element)
            throw PlayerError(QStringLiteral("GStreamer's playbin element is not installed."));
        GstObjectHandle<GstElement> made(GST_ELEMENT(gst_object_ref_sink(element)));
        g_object_set(made.get(), "uri", uri.constData(), nullptr);
        gst_util_set_object_arg(G_OBJECT(made.get()), "flags", "audio+soft-volume");
        return made;
    }

    RecordingFile file;
    GstObjectHandle<GstElement> playbin;
    GstObjectHandle<GstBus> bus;
    // The prepared output, made and connected before the pipeline started.
    GstObjectHandle<GstElement> output;
    guint watch = 0;
};

RecordingPlayer::RecordingPlayer(QObject *parent) : QObject(parent) {}

RecordingPlayer::~RecordingPlayer() = default;

void RecordingPlayer::startGStreamer() { soundSystem_.start(); }

void RecordingPlayer::prepare(const QString &path)
{
    if (preparation_ != Preparation::NotAsked || isOpen())
        return;
    preparation_ = Preparation::Running;
    preparing_ = std::jthread([this, path, gate = preparationGate_] {
        std::shared_ptr<Pipeline> pipeline;
        try {
            // GStreamer's start: done, or waited for, when startGStreamer()
            // asked for it; else on a thread of its own.
            if (!gst_is_initialized())
                std::jthread(&SoundSystemStart::startHere).join();
            gst_init(nullptr, nullptr);
            if (gate)
                gate();
            pipeline = std::make_shared<Pipeline>(path);
            if (!pipeline->decodesIntoNothing() || !pipeline->connectOutput())
                pipeline.reset();
        } catch (...) {
            // Forgotten: the open finds the failure itself.
            pipeline.reset();
        }
        // Handed over whatever the outcome: an open may be waiting for it.
        QMetaObject::invokeMethod(
            this, [this, pipeline, path] { finishPreparation(pipeline, path); }, Qt::QueuedConnection);
    });
}

void RecordingPlayer::finishPreparation(std::shared_ptr<Pipeline> pipeline, const QString &path)
{
    preparing_.join();
    preparation_ = Preparation::Over;
    if (pipeline) {
        prepared_ = std::move(pipeline);
        preparedPath_ = path;
    }
    if (!waitingOpen_) {
        if (prepared_)
            emit prepared();
        return;
    }
    // The open that waited, with the commands given since.
    const State wanted = state_;
    const QString waiting = *std::exchange(waitingOpen_, std::nullopt);
    try {
        openNow(waiting);
    } catch (const PlayerError &error) {
        state_ = State::Closed;
        emit stateChanged(State::Closed);
        emit openFailed(error.message());
        return;
    }
    if (wanted == State::Playing)
        play();
    else if (wanted == State::Paused)
        setTarget(State::Paused);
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
    if (preparation_ == Preparation::Running) {
        // What can be known at once is known at once; the rest waits for the
        // preparation, which may already hold this very recording.
        const RecordingFile readable(path);
        waitingOpen_ = path;
        prerolled_ = false;
        atEnd_ = false;
        state_ = State::Stopped;
        return;
    }
    openNow(path);
}

void RecordingPlayer::openNow(const QString &path)
{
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
    if (!isOpen())
        throw PlayerError(QStringLiteral("No MCI device open"));
}

// Asks the pipeline for the GStreamer state that stands for the player's.
void RecordingPlayer::setTarget(State state)
{
    state_ = state;
    if (pipeline_)
        gst_element_set_state(pipeline_->playbin.get(),
                              state == State::Playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void RecordingPlayer::play()
{
    requireOpen();
    if (atEnd_ && pipeline_) {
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
    if (!isOpen())
        return;
    // An open that waits for the preparation waits no more; what is
    // prepared stays for the next open.
    waitingOpen_.reset();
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
