#include "sys/linux/gst/GstByteBudget.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace mv::sys::gst {
namespace {

// A small file's allowance on top of reading it kRereads times.
constexpr uint64_t kSmallFileBytes = 4ull * 1024 * 1024;
constexpr uint64_t kRereads = 8;

struct Budget {
  explicit Budget(uint64_t limit) : limit(limit) {}
  const uint64_t limit;
  std::atomic<uint64_t> bytes{0};
  std::atomic<uint64_t> reads{0};
  std::atomic<bool> reported{false};
  GstPadGetRangeFunction getRange = nullptr;  // the source's own
};

// What the pad's probe and its range function share.
using SharedBudget = std::shared_ptr<Budget>;

Budget& BudgetOf(gpointer data) { return **static_cast<SharedBudget*>(data); }

GQuark BudgetQuark() {
  static const GQuark quark = g_quark_from_static_string("morvelin-byte-budget");
  return quark;
}

constexpr const char* kTooManyBytes = "The media framework would read the file more than its byte budget allows";
constexpr const char* kTooManyReads = "The media framework read the file in more than 65536 pieces";

// Posts the source's error once.
void Report(GstPad* pad, Budget& budget, const char* what) {
  if (budget.reported.exchange(true)) return;
  if (GstElement* source = gst_pad_get_parent_element(pad)) {
    GST_ELEMENT_ERROR(source, RESOURCE, READ, ("%s", what), (nullptr));
    gst_object_unref(source);
  }
}

// Counts one delivery; the error to report when it goes past the budget, else null.
const char* Count(Budget& budget, uint64_t size) {
  if ((budget.bytes += size) > budget.limit) return kTooManyBytes;
  if (++budget.reads > kFrameworkReadBudget) return kTooManyReads;
  return nullptr;
}

// Counts each buffer the source pushes.
GstPadProbeReturn CountPushed(GstPad* pad, GstPadProbeInfo* probe, gpointer data) {
  Budget& budget = BudgetOf(data);
  uint64_t size = 0;
  if (GST_PAD_PROBE_INFO_TYPE(probe) & GST_PAD_PROBE_TYPE_BUFFER) {
    if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(probe)) size = gst_buffer_get_size(buffer);
  } else if (GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(probe)) {
    size = gst_buffer_list_calculate_size(list);
  }
  if (const char* over = Count(budget, size)) {
    Report(pad, budget, over);
    return GST_PAD_PROBE_DROP;
  }
  return GST_PAD_PROBE_OK;
}

// The source pad's range function in place of the source's own: every pull passes here, those
// through the pad and those that call the function directly alike.
GstFlowReturn CountedGetRange(GstPad* pad, GstObject* parent, guint64 offset, guint length, GstBuffer** buffer) {
  Budget& budget = BudgetOf(g_object_get_qdata(G_OBJECT(pad), BudgetQuark()));
  if (budget.bytes + length > budget.limit) {
    Report(pad, budget, kTooManyBytes);
    return GST_FLOW_ERROR;
  }
  const GstFlowReturn flow = budget.getRange(pad, parent, offset, length, buffer);
  if (flow != GST_FLOW_OK || !*buffer) return flow;
  if (const char* over = Count(budget, gst_buffer_get_size(*buffer))) {
    gst_buffer_unref(*buffer);
    *buffer = nullptr;
    Report(pad, budget, over);
    return GST_FLOW_ERROR;
  }
  return flow;
}

void ReleaseBudget(gpointer data) { delete static_cast<SharedBudget*>(data); }

// The size of the file a source reads, by its "location"; 0 when it has none or it cannot be looked at.
uint64_t SourceFileSize(GstElement* source) {
  if (!g_object_class_find_property(G_OBJECT_GET_CLASS(source), "location")) return 0;
  gchar* location = nullptr;
  g_object_get(source, "location", &location, nullptr);
  struct stat status {};
  const bool known = location && ::stat(location, &status) == 0 && S_ISREG(status.st_mode);
  g_free(location);
  return known ? static_cast<uint64_t>(status.st_size) : 0;
}

}  // namespace

uint64_t FrameworkByteBudget(uint64_t fileSize) {
  if (fileSize == 0 || fileSize > kFrameworkByteBudget) return kFrameworkByteBudget;
  return std::min(kFrameworkByteBudget, kSmallFileBytes + kRereads * fileSize);
}

void CapSourceBytes(GstElement*, GstElement* source, gpointer) {
  GstPad* pad = gst_element_get_static_pad(source, "src");
  if (!pad) return;
  const SharedBudget budget = std::make_shared<Budget>(FrameworkByteBudget(SourceFileSize(source)));
  gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST | GST_PAD_PROBE_TYPE_PUSH),
                    CountPushed, new SharedBudget(budget), ReleaseBudget);
  // Before the source starts: nothing can be pulling yet.
  if ((budget->getRange = GST_PAD_GETRANGEFUNC(pad))) {
    g_object_set_qdata_full(G_OBJECT(pad), BudgetQuark(), new SharedBudget(budget), ReleaseBudget);
    gst_pad_set_getrange_function_full(pad, CountedGetRange, nullptr, nullptr);
  }
  gst_object_unref(pad);
}

}  // namespace mv::sys::gst
