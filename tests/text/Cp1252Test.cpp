#include "text/Cp1252.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

TEST(Cp1252Test, ValidUtf8PassesUnchanged) {
  for (const std::string_view text :
       {"", "plain ascii", "Caf\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x8E\xAC film"}) {
    EXPECT_EQ(Utf8FromCp1252IfInvalid(text), text);
  }
}

TEST(Cp1252Test, InvalidUtf8IsReadAsCp1252) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},                          // Latin-1 half
      {"\x80 5", "\xE2\x82\xAC 5"},                          // euro sign from 0x80..0x9F
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},  // curly quotes
      {"\x81", "\xC2\x81"},                                  // undefined byte -> C1 control
      {"\xFF", "\xC3\xBF"},
      // One bad byte makes the whole text CP1252, including bytes that looked like UTF-8.
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8FromCp1252IfInvalid(c.in), c.out) << c.in;
}

TEST(Cp1252Test, MalformedUtf8IsRecognised) {
  for (const std::string_view text : {
           "\xC3",              // truncated sequence
           "\xC0\xAF",          // overlong '/'
           "\xE0\x80\xAF",      // overlong, three bytes
           "\xED\xA0\x80",      // surrogate
           "\xF4\x90\x80\x80",  // above U+10FFFF
           "\xF8\x88\x80\x80",  // five-byte lead
           "\xA9",              // lone continuation byte
       }) {
    EXPECT_FALSE(IsValidUtf8(text)) << text;
  }
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

}  // namespace
}  // namespace mv
