/*
 * Turns raw 32-bit record fields into display text: sizes stepped up through units of 1024,
 * support flags, bit rates, frame rates and h:mm:ss durations. Unit words and phrase templates
 * come from the language texts by id, and every number goes through Signed so that it matches the
 * formats' %d.
 */
#include "list/CellText.h"

#include <cstdio>

#include "settings/LangTexts.h"
#include "settings/TextFormat.h"

namespace mv {
namespace {


// Record fields are 32-bit; the formats print them with %d, as signed values.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

std::string SizeText(uint32_t value, int startUnit) {
  int unit = startUnit;
  uint32_t remainder = 0;
  // Example: 1536 bytes is above 1024, so remainder 512, value 1, unit 1; the loop then stops, and
  // the number prints as "1.50".
  while (value > 1024) {  // exactly 1024 stays in the smaller unit
    remainder = value % 1024;
    value /= 1024;
    ++unit;
  }
  // The unit words follow each other: bytes, kilobytes, megabytes, gigabytes.
  const std::string& word = LangText(static_cast<int>(TextId::kBytesUnit) + (unit < 3 ? unit : 3));
  char number[32];
  // The decimals are truncated, not rounded: a remainder of 1023 gives 1023*100/1024 = 99, so the
  // size shows ".99".
  if (value < 20)
    std::snprintf(number, sizeof number, "%d.%02d", Signed(value), Signed(remainder * 100 / 1024));
  else
    std::snprintf(number, sizeof number, "%d", Signed(value));
  return std::string(number) + ' ' + word;
}

std::string SupportedText(uint16_t supported) {
  return LangText(supported == 1 ? TextId::kSupported : supported == 0 ? TextId::kNotSupported : TextId::kNotTested);
}

// Integer division truncates: 1999 bytes per second is 15992 bits, which shows as 15.
std::string BitRateText(uint32_t byteRate) { return FormatText(LangText(TextId::kBitRate), {Signed(byteRate * 8u / 1000u)}); }

std::string FrameRateText(uint32_t frameRateMilli) {
  // For 23976, whole is 23 and fraction is 976, and both fill text 34; 25000 has fraction 0 and
  // takes the whole-rate text.
  const uint32_t whole = frameRateMilli / 1000, fraction = frameRateMilli % 1000;
  if (fraction == 0) return FormatText(LangText(TextId::kFrameRateWhole), {Signed(whole)});
  return FormatText(LangText(TextId::kFrameRateFraction), {Signed(whole), Signed(fraction)});
}

std::string DurationText(uint32_t seconds) {
  char text[32];
  // For 3725 seconds: 3725/3600 = 1 hour, 3725/60 = 62, and 62 % 60 = 2 minutes, leaving 5
  // seconds, so the text is "1:02:05".
  std::snprintf(text, sizeof text, "%d:%02d:%02d", Signed(seconds / 3600), Signed(seconds / 60 % 60),
                Signed(seconds % 60));
  return text;
}

}  // namespace mv
