// The signature scan on arbitrary bytes, and the container sniffer on the same bytes as a file:
// both must agree on the container (the sniffer has no playback probe here, so no signature = 255).
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "core/Analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t scanned = mv::ScanSignature(data, size);
  const std::string path = mv::fuzz::WriteInput(data, size);
  mv::fuzz::PrepareAnalysis();
  const uint8_t sniffed = mv::SniffContainer(mv::sys::FromNative(path), false);
  if (size > 0 && sniffed != scanned) {
    std::fprintf(stderr, "scan found %d, sniffer %d\n", scanned, sniffed);
    std::abort();
  }
  return 0;
}
