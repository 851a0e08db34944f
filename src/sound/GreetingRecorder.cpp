#include "GreetingRecorder.h"

#include "PipelineCommands.h"
#include "GstHandles.h"

#include <QFile>
#include <QTimer>
#include <cmath>

namespace sound {

namespace {
// Posted by the pipeline's thread when the microphone cannot be started.
constexpr const char *kStartFailed = "zentravo-recording-start-failed";
}

// The pipeline, its bus watch and its thread. Destroying it removes the
// watch, so that no message reaches a recorder that is gone, and leaves the
// pipeline's end to its thread.
struct GreetingRecorder::Pipeline {
    GstObjectHandle<GstElement> pipeline;
    GstObjectHandle<GstBus> bus;
    guint watch = 0;
    std::unique_ptr<PipelineCommands> commands;

    ~Pipeline()
    {
        if (watch != 0)
            gst_bus_remove_watch(bus.get());
    }

    static gboolean onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *recorder = static_cast<GreetingRecorder *>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            recorder->onEndOfStream();
            break;
        case GST_MESSAGE_ERROR: {
            GError *raw = nullptr;
            gst_message_parse_error(message, &raw, nullptr);
            const GErrorHandle error(raw);
            recorder->onError(QString::fromUtf8(error ? error->message : "unknown error"));
            break;
        }
        case GST_MESSAGE_APPLICATION: {
            const GstStructure *s = gst_message_get_structure(message);
            if (s && gst_structure_has_name(s, kStartFailed))
                recorder->onError(tr("the microphone cannot be opened"));
            break;
        }
        case GST_MESSAGE_ELEMENT: {
            const GstStructure *s = gst_message_get_structure(message);
            if (s && gst_structure_has_name(s, "level")) {
                // The level element reports one RMS value per channel, in dB,
                // as a GValueArray (its only form).
                const GValue *rms = gst_structure_get_value(s, "rms");
                G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                const auto *channels = rms ? static_cast<const GValueArray *>(g_value_get_boxed(rms)) : nullptr;
                double loudest = -200;
                for (guint i = 0; channels && i < channels->n_values; ++i)
                    if (const double value = g_value_get_double(&channels->values[i]); !std::isnan(value))
                        loudest = std::max(loudest, value);
                G_GNUC_END_IGNORE_DEPRECATIONS
                // The message that comes with the end of a stream that
                // carried no sound covers no time.
                guint64 duration = 0;
                if (gst_structure_get_uint64(s, "duration", &duration) && duration > 0)
                    recorder->onLevel(loudest);
            }
            break;
        }
        default:
            break;
        }
        return G_SOURCE_CONTINUE;
    }
};

GreetingRecorder::GreetingRecorder(QObject *parent, QString source)
    : QObject(parent), source_(std::move(source)), clock_(new QTimer(this)), stopDeadline_(new QTimer(this)),
      silentSource_(new QTimer(this))
{
    stopDeadline_->setObjectName(QStringLiteral("stopDeadline"));
    stopDeadline_->setSingleShot(true);
    stopDeadline_->setInterval(kStopDeadlineMs);
    connect(stopDeadline_, &QTimer::timeout, this, [this] {
        if (!pipeline_)
            return;
        end();
        emit failed(tr("The recording could not be finished: the microphone stopped answering. Record again, or "
                       "choose an MP3 file."));
    });
    silentSource_->setObjectName(QStringLiteral("silentSource"));
    silentSource_->setSingleShot(true);
    silentSource_->setInterval(kSilentSourceMs);
    connect(silentSource_, &QTimer::timeout, this, &GreetingRecorder::giveUpSilentSource);
    clock_->setObjectName(QStringLiteral("recordingClock"));
    // A precise timer never comes early: each tick finds the next whole second.
    clock_->setTimerType(Qt::PreciseTimer);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] {
        elapsed_ = int(recordingSince_.elapsed() / 1000);
        emit tick(elapsed_);
        if (elapsed_ >= kLimitSeconds)
            stop();
    });
}

GreetingRecorder::~GreetingRecorder() = default;

bool GreetingRecorder::isRecording() const { return pipeline_ != nullptr; }

void GreetingRecorder::start(const QString &path)
{
    if (pipeline_)
        return;
    gst_init(nullptr, nullptr);
    // Mono speech at 128 kbit/s constant bit rate: every frame's header
    // alike, as the branding tool finds them. The file sink makes the file
    // new in a folder of the recorder's caller's own.
    const QByteArray description =
        (source_ + QStringLiteral(" ! audioconvert ! audioresample ! audio/x-raw,channels=1,rate=44100"
                                  " ! level interval=100000000 post-messages=true"
                                  " ! lamemp3enc target=bitrate bitrate=128 cbr=true"
                                  " ! filesink name=sink"))
            .toUtf8();
    GError *raw = nullptr;
    GstObjectHandle<GstElement> pipeline(gst_parse_launch(description.constData(), &raw));
    const GErrorHandle error(raw);
    if (!pipeline || error) {
        emit failed(tr("Cannot record: %1").arg(QString::fromUtf8(error ? error->message : "no pipeline")));
        return;
    }
    const GstObjectHandle<GstElement> sink(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
    g_object_set(sink.get(), "location", QFile::encodeName(path).constData(), nullptr);
    auto p = std::make_unique<Pipeline>();
    p->bus.reset(gst_element_get_bus(pipeline.get()));
    p->pipeline = std::move(pipeline);
    p->watch = gst_bus_add_watch(p->bus.get(), &Pipeline::onBusMessage, this);
    p->commands = std::make_unique<PipelineCommands>(p->pipeline.get());
    // Opening the device may wait on it: done on the pipeline's thread,
    // which says so on the bus when it fails.
    p->commands->run([](GstElement *pipeline) {
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            gst_element_post_message(pipeline, gst_message_new_application(GST_OBJECT(pipeline),
                                                                           gst_structure_new_empty(kStartFailed)));
    });
    pipeline_ = std::move(p);
    path_ = path;
    elapsed_ = 0;
    stopping_ = false;
    recordingSince_.start();
    heard_ = false;
    clock_->start();
    silentSource_->start();
    emit tick(0);
}

void GreetingRecorder::stop()
{
    if (!pipeline_ || stopping_)
        return;
    stopping_ = true;
    clock_->stop();
    // A microphone that has sent sound is given the deadline below; one that
    // never did is still said so when its time comes.
    if (heard_)
        silentSource_->stop();
    // A source that never lets the end through gives the recording up when
    // the deadline comes; armed first, as sending the end may block.
    stopDeadline_->start();
    // The encoder writes its last frames when the end of the stream reaches
    // it. A live source may hold its lock while it waits for the device:
    // sent from the pipeline's thread.
    pipeline_->commands->run([](GstElement *pipeline) { gst_element_send_event(pipeline, gst_event_new_eos()); });
}

void GreetingRecorder::end()
{
    clock_->stop();
    stopDeadline_->stop();
    silentSource_->stop();
    stopping_ = false;
    // Removed later: this may run inside the bus watch the pipeline owns.
    QTimer::singleShot(0, this, [p = std::shared_ptr<Pipeline>(std::move(pipeline_))] { (void)p; });
}

void GreetingRecorder::giveUpSilentSource()
{
    if (!pipeline_)
        return;
    end();
    emit failed(tr("The microphone sends no sound. Check that it is connected and switched on, then record again, "
                   "or choose an MP3 file."));
}

void GreetingRecorder::onEndOfStream()
{
    // Stopped before the microphone sent anything: there is no recording.
    if (!heard_) {
        giveUpSilentSource();
        return;
    }
    end();
    emit finished(path_);
}

void GreetingRecorder::onError(const QString &message)
{
    if (!pipeline_)
        return;
    end();
    emit failed(tr("The recording stopped: %1").arg(message));
}

void GreetingRecorder::onLevel(double decibels)
{
    // Sound came: the microphone is there.
    heard_ = true;
    if (pipeline_ && !stopping_)
        silentSource_->start();
    // -60 dB and below shows as silence.
    emit level(std::clamp((decibels + 60) / 60, 0.0, 1.0));
}

} // namespace sound
