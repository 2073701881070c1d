// LoadCodecDatabase on arbitrary text as codecs.xml, then lookups of codes taken from the input.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "codecdb/CodecDatabase.h"
#include "codecdb/ExtensionList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::WriteInput(data, size, "codecs.xml");
  mv::fuzz::PrepareAnalysis();
  mv::ResetCodecDatabaseForTests();
  if (mv::LoadCodecDatabase(mv::fuzz::WorkFolder()) != 0) std::abort();  // the file is there
  if (mv::ExtensionList().size() > size) std::abort();  // a part of the input, never more

  char fourcc[5] = {};
  std::memcpy(fourcc, data, size < 4 ? size : 4);
  const uint16_t tag = size >= 2 ? static_cast<uint16_t>(data[0] | data[1] << 8) : 0;
  // Touch every byte of the answers, so a text without its terminator shows up.
  const size_t total = std::strlen(mv::VideoCodecName(fourcc)) + std::strlen(mv::VideoCodecUrl(fourcc)) +
                       std::strlen(mv::AudioCodecName(tag)) + std::strlen(mv::AudioCodecUrl(tag));
  return total == static_cast<size_t>(-1);
}
