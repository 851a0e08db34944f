#pragma once

#include <gst/gst.h>

#include <memory>

// Owners of GStreamer and GLib objects: each releases its object with the
// call that belongs to it.
namespace sound {

struct GstObjectRelease {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
template <class T>
using GstObjectHandle = std::unique_ptr<T, GstObjectRelease>;

struct GErrorRelease {
    void operator()(GError *error) const { g_error_free(error); }
};
using GErrorHandle = std::unique_ptr<GError, GErrorRelease>;

struct GFreeRelease {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharHandle = std::unique_ptr<gchar, GFreeRelease>;

struct GstMessageRelease {
    void operator()(GstMessage *message) const { gst_message_unref(message); }
};
using GstMessageHandle = std::unique_ptr<GstMessage, GstMessageRelease>;

} // namespace sound
