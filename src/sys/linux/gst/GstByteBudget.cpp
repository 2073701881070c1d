#include "sys/linux/gst/GstByteBudget.h"

#include <atomic>
#include <memory>

namespace mv::sys::gst {
namespace {

struct Budget {
  std::atomic<uint64_t> bytes{0};
  std::atomic<uint64_t> reads{0};
  std::atomic<bool> reported{false};
};

// What a probe gets: the budget is shared by the source pad's two probes.
using SharedBudget = std::shared_ptr<Budget>;

Budget& BudgetOf(gpointer data) { return **static_cast<SharedBudget*>(data); }

// Posts the source's error once and drops what was asked for.
GstPadProbeReturn Refuse(GstPad* pad, Budget& budget, const char* what) {
  if (!budget.reported.exchange(true)) {
    if (GstElement* source = gst_pad_get_parent_element(pad)) {
      GST_ELEMENT_ERROR(source, RESOURCE, READ, ("%s", what), (nullptr));
      gst_object_unref(source);
    }
  }
  return GST_PAD_PROBE_DROP;
}

constexpr const char* kTooManyBytes = "The media framework would read more than 64 MiB of the file";
constexpr const char* kTooManyReads = "The media framework read the file in more than 65536 pieces";

// Counts each buffer the source hands out, pushed or pulled.
GstPadProbeReturn CountBuffer(GstPad* pad, GstPadProbeInfo* probe, gpointer data) {
  Budget& budget = BudgetOf(data);
  uint64_t size = 0;
  if (GST_PAD_PROBE_INFO_TYPE(probe) & GST_PAD_PROBE_TYPE_BUFFER) {
    if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(probe)) size = gst_buffer_get_size(buffer);
  } else if (GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(probe)) {
    size = gst_buffer_list_calculate_size(list);
  }
  if ((budget.bytes += size) > kFrameworkByteBudget) return Refuse(pad, budget, kTooManyBytes);
  if (++budget.reads > kFrameworkReadBudget) return Refuse(pad, budget, kTooManyReads);
  return GST_PAD_PROBE_OK;
}

// Sees each pull before the source reads it (a blocking probe on pulls: GStreamer calls those before
// the range is read), and lets it pass unless it would go past the byte budget.
GstPadProbeReturn CheckPull(GstPad* pad, GstPadProbeInfo* probe, gpointer data) {
  Budget& budget = BudgetOf(data);
  if (budget.bytes + GST_PAD_PROBE_INFO_SIZE(probe) > kFrameworkByteBudget) return Refuse(pad, budget, kTooManyBytes);
  return GST_PAD_PROBE_PASS;
}

void ReleaseBudget(gpointer data) { delete static_cast<SharedBudget*>(data); }

}  // namespace

void CapSourceBytes(GstElement*, GstElement* source, gpointer) {
  GstPad* pad = gst_element_get_static_pad(source, "src");
  if (!pad) return;
  const SharedBudget budget = std::make_shared<Budget>();
  gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), CountBuffer,
                    new SharedBudget(budget), ReleaseBudget);
  gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_PULL | GST_PAD_PROBE_TYPE_BLOCK), CheckPull,
                    new SharedBudget(budget), ReleaseBudget);
  gst_object_unref(pad);
}

}  // namespace mv::sys::gst
