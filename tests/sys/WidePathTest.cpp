/*
 * FromNative turns the bytes of a native UTF-8 path into UTF-16 and ToNative turns them back.
 * Bytes that are not valid UTF-8 become escape units instead of being lost, so any byte name
 * round-trips, and File can open such a name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sys/File.h"
#include "sys/WidePath.h"
#include "support/TestSupport.h"

namespace mv::sys {
namespace {

TEST(WidePath, ConvertsUtf8AndKeepsInvalidBytes) {
  // U+1F3AC is four UTF-8 bytes and a surrogate pair in UTF-16.
  EXPECT_EQ(FromNative("a\xC3\xA9\xF0\x9F\x8E\xAC"), u"a\u00E9\U0001F3AC");
  EXPECT_EQ(ToNative(u"a\u00E9\U0001F3AC"), "a\xC3\xA9\xF0\x9F\x8E\xAC");
  // Invalid bytes, a truncated sequence, an overlong form and an encoded surrogate all round-trip.
  for (std::string bytes : {std::string("bad\xFF\xFE"), std::string("cut\xE2\x82"), std::string("\xC0\xAF"),
                            std::string("\xED\xB2\x80")}) {
    const WidePath wide = FromNative(bytes);
    EXPECT_EQ(ToNative(wide), bytes);
    // None of these inputs decodes to a real character, so no unit may fall between 0xD800 and
    // 0xDC7F.
    for (char16_t u : wide) EXPECT_FALSE(u >= 0xD800 && u < 0xDC80) << "only escapes, no real surrogates";
  }
}

TEST(File, OpensFilesWithInvalidUtf8NamesAndRefusesFifos) {
  test::TempDir dir;
  const std::string odd = "clip\xFF\xFE.avi";
  dir.Write(odd, std::string("RIFF"));
  File f;
  std::string reason;
  ASSERT_TRUE(f.Open(FromNative(dir.path().string() + "/" + odd), &reason)) << reason;
  EXPECT_EQ(f.Size(), 4u);
  char buf[8];
  EXPECT_EQ(f.Read(buf, sizeof buf), 4u);
  // Two bytes before the end of a four-byte file is offset 2, so the read that follows returns two
  // bytes.
  EXPECT_TRUE(f.Seek(-2, SeekOrigin::End));
  EXPECT_EQ(f.Read(buf, 8), 2u);
  // A position before the start of the file is refused.
  EXPECT_FALSE(f.Seek(-10, SeekOrigin::Begin));

  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  File fifo;
  EXPECT_FALSE(fifo.Open(FromNative((dir.path() / "pipe").string()), &reason));
  EXPECT_NE(reason.find("regular"), std::string::npos);
  EXPECT_FALSE(fifo.Open(FromNative((dir.path() / "none").string()), &reason));
  // The reason is the system's message text for a missing file.
  EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace mv::sys
