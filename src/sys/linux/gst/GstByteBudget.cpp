#include "sys/linux/gst/GstByteBudget.h"

#include <atomic>

namespace mv::sys::gst {
namespace {

struct Budget {
  std::atomic<uint64_t> handedOut{0};
  std::atomic<bool> reported{false};
};

GstPadProbeReturn CountBuffer(GstPad* pad, GstPadProbeInfo* probe, gpointer data) {
  auto* budget = static_cast<Budget*>(data);
  uint64_t size = 0;
  if (GST_PAD_PROBE_INFO_TYPE(probe) & GST_PAD_PROBE_TYPE_BUFFER) {
    if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(probe)) size = gst_buffer_get_size(buffer);
  } else if (GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(probe)) {
    size = gst_buffer_list_calculate_size(list);
  }
  const uint64_t total = budget->handedOut += size;
  if (total <= kFrameworkByteBudget) return GST_PAD_PROBE_OK;
  if (!budget->reported.exchange(true)) {
    GstElement* source = gst_pad_get_parent_element(pad);
    if (source) {
      GST_ELEMENT_ERROR(source, RESOURCE, READ, ("The media framework read more than 64 MiB of the file"),
                        (nullptr));
      gst_object_unref(source);
    }
  }
  return GST_PAD_PROBE_DROP;
}

}  // namespace

void CapSourceBytes(GstElement*, GstElement* source, gpointer) {
  GstPad* pad = gst_element_get_static_pad(source, "src");
  if (!pad) return;
  gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), CountBuffer,
                    new Budget, [](gpointer data) { delete static_cast<Budget*>(data); });
  gst_object_unref(pad);
}

}  // namespace mv::sys::gst
