// The signature scan on arbitrary bytes, and the container sniffer on the same bytes as a file:
// both must agree on the container (the sniffer has no playback probe here, so no signature = none).
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "sys/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const mv::AnalysisServices services{mv::Containers(), {}, nullptr};
  const mv::ContainerDescriptor* scanned = mv::ScanSignature(mv::ByteView(data, size), services.containers);
  const std::string path = mv::fuzz::WriteInput(data, size);
  mv::fuzz::PrepareAnalysis();
  mv::sys::File file;
  if (!file.Open(mv::sys::FromNative(path), nullptr)) std::abort();
  mv::MediaSource source(file);
  mv::MovieInfo record{};
  const mv::SniffResult sniffed = mv::SniffContainer(mv::sys::FromNative(path), source, record, services);
  if (size > 0 && sniffed.container != scanned) {
    std::fprintf(stderr, "scan found %s, sniffer %s\n", scanned ? scanned->name : "none",
                 sniffed.container ? sniffed.container->name : "none");
    std::abort();
  }
  return 0;
}
