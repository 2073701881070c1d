// The settings store's text on arbitrary input. Whatever it accepts must come back unchanged when
// written and read again: write(read(x)) is a fixed point.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sys/MemoryRegistry.h"
#include "sys/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  mv::sys::MemoryRegistry first;
  std::string problem;
  if (!mv::sys::ReadRegistryText(text, first, &problem)) {
    if (problem.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = mv::sys::WriteRegistryText(first);
  mv::sys::MemoryRegistry second;
  if (!mv::sys::ReadRegistryText(written, second, &problem)) {
    std::fprintf(stderr, "own text refused: %s\n", problem.c_str());
    std::abort();
  }
  if (mv::sys::WriteRegistryText(second) != written) {
    std::fprintf(stderr, "text changed on the second round\n");
    std::abort();
  }
  return 0;
}
