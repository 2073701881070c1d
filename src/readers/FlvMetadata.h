#pragma once
// The onMetaData entries the FLV reader takes into info.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MovieInfo.h"

namespace mv {

// One scalar AMF0 value, with the kinds of number and text it can give.
struct AmfScalar {
  bool hasNumber = false;  // a Number: the double itself
  double number = 0;
  bool hasInteger = false;  // from a Number (truncated), a Boolean or a Reference
  int32_t integer = 0;
  bool hasText = false;  // a String (empty when it was too long to keep)
  std::string text;
};

// The low 32 bits of x truncated toward zero; 0 for infinities and NaN.
uint32_t TruncateToLow32(double x);

// Takes the value of a known key (compared exactly) into info; other keys, and values
// of a kind the key does not use, change nothing.
void ApplyFlvMetadata(std::string_view key, const AmfScalar& value, MovieInfo& info);

}  // namespace mv
