// A file opened for its analysis: the head window always, the tail window only for a container whose
// reader reads the end and only where the head does not reach it; requests inside the windows, or
// across the two where they meet, cost no read and give the file's bytes.
#include "core/OpenedMedia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace mv {
namespace {

constexpr ContainerDescriptor kTable[] = {
    {.code = 1, .name = "END", .signatureWords = {SignatureWord('E', 'N', 'D', '!')}, .tailWindow = 1000},
    {.code = 2, .name = "HEAD", .signatureWords = {SignatureWord('H', 'E', 'A', 'D')}},
};

std::vector<uint8_t> FileBytes(const std::string& signature, size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 7 + (i >> 9));
  std::copy(signature.begin(), signature.end(), bytes.begin());
  return bytes;
}

TEST(OpenedMedia, TheTailIsReadWithTheHeadOnlyWhereTheReaderNeedsIt) {
  constexpr size_t kHead = MediaSource::kHeadWindow;
  struct Case {
    std::string signature;
    size_t length;
    uint64_t calls;      // reads OpenMedia makes
    uint64_t tailStart;  // where the tail window starts (its size: to the end); 0: none
  };
  const Case cases[] = {
      {"END!", kHead + 5000, 2, kHead + 4000},
      {"END!", kHead + 500, 2, kHead},  // the windows meet: nothing read twice
      {"END!", kHead, 1, 0},            // the head reaches the end
      {"END!", 3000, 1, 0},
      {"HEAD", kHead + 5000, 1, 0},  // a reader that does not read the end
      {"none", kHead + 5000, 1, 0},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature + " " + std::to_string(c.length));
    const std::vector<uint8_t> bytes = FileBytes(c.signature, c.length);
    OpenedMedia opened = OpenMedia(test::Wide(dir.Write("f", bytes)), kTable);
    ASSERT_TRUE(opened.file.IsOpen());
    EXPECT_EQ(opened.reads.calls, c.calls);
    EXPECT_EQ(opened.tail.size ? opened.tail.offset : 0, c.tailStart);
    EXPECT_EQ(opened.reads.bytes, std::min(c.length, kHead) + opened.tail.size);

    MediaSource source = opened.Source();
    std::vector<uint8_t> buffer;
    const auto expect = [&](uint64_t offset, size_t n, uint64_t callsAfter) {
      const ByteView got = source.Read(offset, n, buffer);
      const size_t have = size_t(std::min<uint64_t>(n, c.length - std::min<uint64_t>(offset, c.length)));
      ASSERT_EQ(got.size(), have) << offset;
      EXPECT_TRUE(std::equal(got.data(), got.data() + have, bytes.begin() + std::ptrdiff_t(offset))) << offset;
      EXPECT_EQ(source.Count().calls, callsAfter) << offset;
    };
    expect(0, 64, c.calls);
    expect(c.length - 900, 900, c.calls + (c.tailStart ? 0 : c.length > kHead));
    if (c.tailStart == kHead) expect(kHead - 100, 300, c.calls);  // across the meeting point
  }
}

TEST(OpenedMedia, AFileThatCannotBeOpenedSaysWhy) {
  test::TempDir dir;
  const OpenedMedia opened = OpenMedia(test::Wide(dir.path() / "absent"), kTable);
  EXPECT_FALSE(opened.file.IsOpen());
  EXPECT_FALSE(opened.openFailure.empty());
  EXPECT_EQ(opened.reads.calls, 0u);
}

}  // namespace
}  // namespace mv
