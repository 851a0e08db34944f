/*
 * Derives a sound output from GStreamer's fakesink at run time and registers it under a very high
 * rank, so that automatic selection prefers it. The class hooks count outputs, open streams and
 * rendered buffers in process-wide atomics, which GStreamer's threads update while a test reads
 * them. The counts span every output in the process, and install() must run before a pipeline
 * picks its sink.
 */
#include "FakeAudioSink.h"

#include <gst/gst.h>

#include <atomic>
#include <stdexcept>

namespace testsupport::FakeAudioSink {

namespace {

std::atomic<int> liveOutputs{0};
std::atomic<int> openStreams{0};
std::atomic<int> mostOpenStreams{0};
std::atomic<long long> renderedBuffers{0};
GObjectClass *parentClass = nullptr;
GstStateChangeReturn (*parentChangeState)(GstElement *, GstStateChange) = nullptr;

void onHandoff(GstElement *, GstBuffer *, GstPad *, gpointer) { ++renderedBuffers; }

void constructed(GObject *object)
{
    if (parentClass->constructed)
        parentClass->constructed(object);
    // fakesink by default neither keeps to the clock nor emits handoff, so without these two
    // properties sound would rush through and no buffer would be counted.
    g_object_set(object, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(object, "handoff", G_CALLBACK(onHandoff), nullptr);
    ++liveOutputs;
}

void finalize(GObject *object)
{
    --liveOutputs;
    parentClass->finalize(object);
}

// A sound server's stream lives while its output is PAUSED or PLAYING: made
// on the way up from READY, ended on the way back.
GstStateChangeReturn changeState(GstElement *element, GstStateChange transition)
{
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) {
        const int now = ++openStreams;
        int most = mostOpenStreams.load();
        // A failed exchange reloads most, so a higher peak from another thread is never lowered:
        // if this thread holds 2 and another has just stored 3, the loop ends with 3 kept.
        while (now > most && !mostOpenStreams.compare_exchange_weak(most, now)) {
        }
    }
    const GstStateChangeReturn result = parentChangeState(element, transition);
    // The stream was counted before the parent ran, so a failed step up takes it back; on the way
    // down it is uncounted once the parent has finished.
    if ((transition == GST_STATE_CHANGE_READY_TO_PAUSED && result == GST_STATE_CHANGE_FAILURE) ||
        transition == GST_STATE_CHANGE_PAUSED_TO_READY)
        --openStreams;
    return result;
}

void classInit(gpointer klass, gpointer)
{
    parentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->constructed = constructed;
    G_OBJECT_CLASS(klass)->finalize = finalize;
    // Kept because changeState replaces this entry, yet the parent must still do the real
    // transition.
    parentChangeState = GST_ELEMENT_CLASS(parentClass)->change_state;
    GST_ELEMENT_CLASS(klass)->change_state = changeState;
    // Decoded sound only, as a real output takes it: with fakesink's own
    // template (any caps) playbin would hand it the undecoded stream.
    static GstStaticPadTemplate sinkTemplate =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));
    gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(klass), &sinkTemplate);
    // autoaudiosink looks for its candidates by the class string, so "Sink/Audio" matters as much
    // as the rank.
    gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(klass), "Test sound output", "Sink/Audio",
                                          "Receives sound in real time and drops it", "Zentravo tests");
}

GType registerType()
{
    gst_init(nullptr, nullptr);
    GstElementFactory *factory = gst_element_factory_find("fakesink");
    if (!factory)
        throw std::runtime_error("GStreamer's fakesink is not installed");
    // The factory knows its element type only once its plugin is loaded. Loading returns a
    // reference of its own, hence the two unrefs below.
    GstPluginFeature *loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory));
    const GType parent = gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(loaded));
    gst_object_unref(loaded);
    gst_object_unref(factory);
    // The subclass adds no fields, so the parent's own sizes serve and fakesink's private structs
    // are not needed.
    GTypeQuery query{};
    g_type_query(parent, &query);
    const GType type = g_type_register_static_simple(parent, "ZentravoTestAudioSink", query.class_size, classInit,
                                                     query.instance_size, nullptr, GTypeFlags(0));
    if (!gst_element_register(nullptr, "zentravotestaudiosink", GST_RANK_PRIMARY + 1000, type))
        throw std::runtime_error("the test sound output could not be registered");
    return type;
}

} // namespace

void install()
{
    // The static makes repeated calls harmless: the type is registered once.
    static const GType type = registerType();
    (void)type;
}

int live() { return liveOutputs.load(); }

int streams() { return openStreams.load(); }

int mostStreamsAtOnce() { return mostOpenStreams.load(); }

// Starts again from the streams open now, not from zero: with two still open, the new peak begins
// at 2.
void forgetMostStreams() { mostOpenStreams = openStreams.load(); }

long long buffersRendered() { return renderedBuffers.load(); }

} // namespace testsupport::FakeAudioSink
