#pragma once
// Owning pointers for GStreamer and GLib objects, so every object is released on every path.
#include <gst/gst.h>

#include <memory>

namespace mv::sys::gst {

template <auto Release>
struct Releaser {
  template <typename T>
  void operator()(T* p) const {
    if (p) Release(p);
  }
};

template <typename T>
using GstRef = std::unique_ptr<T, Releaser<gst_object_unref>>;  // elements, pads, buses, factories
template <typename T>
using GObjectRef = std::unique_ptr<T, Releaser<g_object_unref>>;  // plain GObjects (discoverer, infos)
using CapsRef = std::unique_ptr<GstCaps, Releaser<gst_caps_unref>>;
using MessageRef = std::unique_ptr<GstMessage, Releaser<gst_message_unref>>;
using ErrorRef = std::unique_ptr<GError, Releaser<g_error_free>>;
using TextRef = std::unique_ptr<gchar, Releaser<g_free>>;

}  // namespace mv::sys::gst
