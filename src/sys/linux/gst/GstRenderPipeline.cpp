#include "sys/linux/gst/GstRenderPipeline.h"

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "sys/linux/gst/GstByteBudget.h"
#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {
namespace {

// decodebin's answers to "autoplug-select" (GstAutoplugSelectResult, which no public header declares).
enum AutoplugSelect { kAutoplugTry = 0, kAutoplugSkip = 2 };

// Filled from the pipeline's streaming threads while it prerolls; read after they have stopped.
struct PipelineWatch {
  GstElement* pipeline = nullptr;  // borrowed
  const DecoderFilter* skipDecoder = nullptr;
  std::mutex mutex;
  std::vector<GstRef<GstElement>> sinks;     // one fake sink per stream that reached a raw form
  std::vector<RenderedStream> undecoded;     // streams for which no decoder could be found
};

// Releasing a pipeline stops it first, which also ends its streaming threads.
struct PipelineStopper {
  void operator()(GstElement* pipeline) const {
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
  }
};
using PipelineRef = std::unique_ptr<GstElement, PipelineStopper>;

CapsRef PadCaps(GstPad* pad) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  return CapsRef(caps ? caps : gst_pad_query_caps(pad, nullptr));
}

void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto* watch = static_cast<PipelineWatch*>(data);
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (!sink) return;
  g_object_set(sink, "sync", FALSE, nullptr);
  // Subtitles and the like may bring no data at the start: they must not hold up the preroll.
  if (KindOfCaps(PadCaps(pad).get()) == StreamKind::Other) g_object_set(sink, "async", FALSE, nullptr);
  GstRef<GstElement> kept(GST_ELEMENT(gst_object_ref_sink(sink)));
  if (!gst_bin_add(GST_BIN(watch->pipeline), sink)) return;
  gst_element_sync_state_with_parent(sink);
  const GstRef<GstPad> sinkPad(gst_element_get_static_pad(sink, "sink"));
  gst_pad_link(pad, sinkPad.get());
  const std::lock_guard lock(watch->mutex);
  watch->sinks.push_back(std::move(kept));
}

void OnUnknownType(GstElement*, GstPad*, GstCaps* caps, gpointer data) {
  auto* watch = static_cast<PipelineWatch*>(data);
  RenderedStream stream;
  stream.kind = KindOfCaps(caps);
  stream.fourCC = stream.kind == StreamKind::Video ? FourCCOfCaps(caps) : std::string();
  const std::lock_guard lock(watch->mutex);
  watch->undecoded.push_back(std::move(stream));
}

int OnAutoplugSelect(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer data) {
  const auto* watch = static_cast<PipelineWatch*>(data);
  const DecoderFilter& skip = *watch->skipDecoder;
  return skip && skip(GST_OBJECT_NAME(factory)) ? kAutoplugSkip : kAutoplugTry;
}

// The element whose output arrives at pad, seen through ghost pads; nullptr at a bin's edge.
GstRef<GstElement> UpstreamOf(GstPad* pad) {
  GstRef<GstPad> peer(gst_pad_get_peer(pad));
  while (peer && GST_IS_GHOST_PAD(peer.get()))
    peer.reset(gst_ghost_pad_get_target(GST_GHOST_PAD(peer.get())));
  return GstRef<GstElement>(peer ? gst_pad_get_parent_element(peer.get()) : nullptr);
}

GstRef<GstPad> FirstSinkPad(GstElement* element) {
  GST_OBJECT_LOCK(element);
  GstPad* pad = element->sinkpads ? GST_PAD(gst_object_ref(element->sinkpads->data)) : nullptr;
  GST_OBJECT_UNLOCK(element);
  return GstRef<GstPad>(pad);
}

bool IsDecoder(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
  return klass && std::string_view(klass).find("Decoder") != std::string_view::npos;
}

// Describes the stream arriving at a fake sink: walks upstream from the sink to the decoder that
// produced it. A stream that was raw from the start has no decoder and still plays.
RenderedStream DescribeDecodedStream(GstElement* sink) {
  RenderedStream stream;
  stream.decoded = true;
  const GstRef<GstPad> sinkPad(gst_element_get_static_pad(sink, "sink"));
  CapsRef coded = PadCaps(sinkPad.get());
  GstRef<GstElement> element = UpstreamOf(sinkPad.get());
  for (int hops = 0; element && hops < 16; ++hops) {
    if (IsDecoder(element.get())) {
      GstElementFactory* factory = gst_element_get_factory(element.get());
      stream.decoderName = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME);
      stream.decoderFactory = GST_OBJECT_NAME(factory);
      const GstRef<GstPad> decoderInput = FirstSinkPad(element.get());
      if (decoderInput) coded = PadCaps(decoderInput.get());
      break;
    }
    const GstRef<GstPad> input = FirstSinkPad(element.get());
    element = input ? UpstreamOf(input.get()) : GstRef<GstElement>();
  }
  stream.kind = KindOfCaps(coded.get());
  if (stream.kind == StreamKind::Video) stream.fourCC = FourCCOfCaps(coded.get());
  return stream;
}

std::string ErrorOf(GstMessage* message) {
  GError* raw = nullptr;
  gst_message_parse_error(message, &raw, nullptr);
  const ErrorRef error(raw);
  return error && error->message ? error->message : std::string();
}

// The reason an element gave for a state change that failed at once; empty when it gave none.
std::string PostedError(GstElement* pipeline) {
  const GstRef<GstBus> bus(gst_element_get_bus(pipeline));
  const MessageRef message(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
  return message ? ErrorOf(message.get()) : std::string();
}

enum class Outcome { Prerolled, Failed, Stalled, TimedOut };

bool HasRunningTask(GstElement* element) {
  bool running = false;
  GstIterator* pads = gst_element_iterate_pads(element);
  GValue item = G_VALUE_INIT;
  while (!running && gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
    running = gst_pad_get_task_state(GST_PAD(g_value_get_object(&item))) == GST_TASK_STARTED;
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(pads);
  return running;
}

// True while some streaming thread of the pipeline is still at work (or waiting for data or for
// the preroll). A pipeline whose threads have all stopped will post nothing more.
bool AnyStreamingThreadRuns(GstElement* pipeline) {
  bool running = false;
  GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
  GValue item = G_VALUE_INIT;
  for (;;) {
    const GstIteratorResult step = gst_iterator_next(elements, &item);
    if (step == GST_ITERATOR_RESYNC) {  // the pipeline changed while we looked: look again
      gst_iterator_resync(elements);
      running = false;
      continue;
    }
    if (step != GST_ITERATOR_OK) break;
    running = HasRunningTask(GST_ELEMENT(g_value_get_object(&item)));
    g_value_reset(&item);
    if (running) break;
  }
  g_value_unset(&item);
  gst_iterator_free(elements);
  return running;
}

// Waits for the pipeline to preroll or fail, at most until the deadline. A demuxer's error can be
// swallowed by the decoding bin while it is still setting the demuxer up (a race inside the bin):
// the pipeline then neither prerolls nor fails, and every streaming thread has stopped. Seen on a
// few polls in a row, that counts as a failure at once instead of a wait for the deadline.
Outcome AwaitPreroll(GstElement* pipeline, std::chrono::steady_clock::time_point deadline, std::string* error) {
  constexpr auto kPoll = std::chrono::milliseconds(20);
  constexpr int kIdlePollsToStall = 3;
  const GstRef<GstBus> bus(gst_element_get_bus(pipeline));
  int idlePolls = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Outcome::TimedOut;
    const auto wait = std::min<std::chrono::nanoseconds>(left, kPoll);
    const MessageRef message(gst_bus_timed_pop_filtered(
        bus.get(), GstClockTime(wait.count()), GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE)));
    if (!message) {
      idlePolls = AnyStreamingThreadRuns(pipeline) ? 0 : idlePolls + 1;
      if (idlePolls >= kIdlePollsToStall) return Outcome::Stalled;
      continue;
    }
    if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
      *error = ErrorOf(message.get());
      return Outcome::Failed;
    }
    if (GST_MESSAGE_SRC(message.get()) == GST_OBJECT(pipeline)) return Outcome::Prerolled;
  }
}

std::string TimeoutText(std::chrono::milliseconds timeout) {
  const auto tenths = timeout.count() / 100;
  return "The media framework did not get ready to play the file within " + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10) + " seconds";
}

}  // namespace

RenderResult RenderUri(const std::string& uri, const RenderOptions& options) {
  RenderResult result;
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  // The watch outlives the pipeline (declared first, released last): the callbacks point to it.
  PipelineWatch watch;
  watch.skipDecoder = &options.skipDecoder;
  PipelineRef pipeline(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr))));
  GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
  if (!decoder) {
    result.error = "GStreamer has no uridecodebin element (gstreamer1.0-plugins-base is missing)";
    return result;
  }
  watch.pipeline = pipeline.get();
  g_object_set(decoder, "uri", uri.c_str(), nullptr);
  g_signal_connect(decoder, "pad-added", G_CALLBACK(OnPadAdded), &watch);
  g_signal_connect(decoder, "unknown-type", G_CALLBACK(OnUnknownType), &watch);
  g_signal_connect(decoder, "autoplug-select", G_CALLBACK(OnAutoplugSelect), &watch);
  g_signal_connect(decoder, "source-setup", G_CALLBACK(CapSourceBytes), nullptr);
  gst_bin_add(GST_BIN(pipeline.get()), decoder);

  Outcome outcome = Outcome::Failed;
  switch (gst_element_set_state(pipeline.get(), GST_STATE_PAUSED)) {
    case GST_STATE_CHANGE_SUCCESS:
    case GST_STATE_CHANGE_NO_PREROLL:
      outcome = Outcome::Prerolled;
      break;
    case GST_STATE_CHANGE_ASYNC:
      outcome = AwaitPreroll(pipeline.get(), deadline, &result.error);
      break;
    case GST_STATE_CHANGE_FAILURE:
      result.error = PostedError(pipeline.get());
      break;
  }
  if (outcome == Outcome::TimedOut) result.error = TimeoutText(options.timeout);
  if (outcome == Outcome::Stalled) result.error = "The media framework stopped reading the file without playing it";
  if (outcome != Outcome::Prerolled) {
    if (result.error.empty()) result.error = "The media framework cannot play this file";
    return result;
  }

  result.rendered = true;
  std::vector<GstRef<GstElement>> sinks;
  {
    const std::lock_guard lock(watch.mutex);
    for (const auto& sink : watch.sinks) sinks.emplace_back(GST_ELEMENT(gst_object_ref(sink.get())));
    result.streams = watch.undecoded;
  }
  // Decoded streams first, in the order their pads appeared; then those without a decoder.
  std::vector<RenderedStream> decoded;
  for (const auto& sink : sinks) decoded.push_back(DescribeDecodedStream(sink.get()));
  result.streams.insert(result.streams.begin(), decoded.begin(), decoded.end());
  return result;
}

}  // namespace mv::sys::gst
