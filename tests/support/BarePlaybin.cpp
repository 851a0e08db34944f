/*
 * Runs a file through a plain playbin with fake sinks and returns the first verdict its bus gives:
 * an error's text, or an empty string once the pipeline has paused. The pipeline never goes on to
 * PLAYING, so an error that would come later in the file is not seen.
 */
#include "BarePlaybin.h"

#include <QUrl>
#include <gst/gst.h>

#include <memory>

namespace testsupport {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct MessageUnref {
    void operator()(GstMessage *message) const { gst_message_unref(message); }
};

} // namespace

QString barePlaybinError(const QString &path)
{
    gst_init(nullptr, nullptr);
    // The factory hands out a floating reference; sinking it gives the pointer one reference of
    // its own to drop.
    const std::unique_ptr<GstElement, ObjectUnref> playbin(
        GST_ELEMENT(gst_object_ref_sink(gst_element_factory_make("playbin", nullptr))));
    if (!playbin)
        return QStringLiteral("no playbin");
    g_object_set(playbin.get(), "audio-sink", gst_element_factory_make("fakesink", nullptr), "video-sink",
                 gst_element_factory_make("fakesink", nullptr), "uri",
                 QUrl::fromLocalFile(path).toEncoded().constData(), nullptr);
    const std::unique_ptr<GstBus, ObjectUnref> bus(gst_element_get_bus(playbin.get()));
    gst_element_set_state(playbin.get(), GST_STATE_PAUSED);
    QString text;
    // Pausing may finish on other threads, so the result is read from the bus. Other message types
    // are dropped while waiting, and 20 seconds without either one gives null.
    const std::unique_ptr<GstMessage, MessageUnref> message(gst_bus_timed_pop_filtered(
        bus.get(), 20 * GST_SECOND, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE)));
    if (!message)
        text = QStringLiteral("no answer from playbin");
    else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message.get(), &error, nullptr);
        text = QString::fromUtf8(error->message);
        g_error_free(error);
    }
    // An element must be back in NULL before its last reference goes, which happens on return.
    gst_element_set_state(playbin.get(), GST_STATE_NULL);
    return text;
}

} // namespace testsupport
