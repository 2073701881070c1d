#include "readers/BitReader.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/ReadContainerFile.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

class BitReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
  }
  void TearDown() override { test::ResetGlobalState(); }

  // A file whose byte at offset k is k * 7 + k / 251 (so windows differ from each other), with the
  // bytes given appended.
  std::filesystem::path Patterned(const std::string& name, size_t size, const std::vector<uint8_t>& tail = {}) {
    std::vector<uint8_t> bytes(size);
    for (size_t k = 0; k < size; ++k) bytes[k] = PatternByte(k);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return dir.Write(name, bytes);
  }
  static uint8_t PatternByte(size_t k) { return uint8_t(k * 7 + k / 251); }

  test::TempDir dir;
};

// A bit reader over a file of its own, from the file's start.
class FileBits {
 public:
  explicit FileBits(const sys::WidePath& path) {
    file_.Open(path, nullptr);
    source_.emplace(file_);
    cursor_.emplace(*source_);
    bits_.emplace(*cursor_);
  }
  BitReader& operator*() { return *bits_; }

 private:
  sys::File file_;
  std::optional<MediaSource> source_;
  std::optional<SourceCursor> cursor_;
  std::optional<BitReader> bits_;
};

constexpr size_t kWindow = BitReader::kWindowSize;

TEST_F(BitReaderTest, ReadsMostSignificantBitFirstAlignedAndNot) {
  FileBits bitsFile(test::Wide(dir.Write("a.bin", std::vector<uint8_t>{0xA5, 0x3C, 0xF0, 0x0F, 0x12, 0x34, 0x56, 0x78})));
  BitReader& bits = *bitsFile;
  EXPECT_EQ(bits.GetBits(4), 0xAu);
  EXPECT_EQ(bits.GetBits(8), 0x53u);  // across a byte boundary
  EXPECT_EQ(bits.GetBit(), 1u);
  EXPECT_EQ(bits.GetBits(3), 0x4u);
  EXPECT_EQ(bits.WindowPos(), 2);
  EXPECT_EQ(bits.GetBits(16), 0xF00Fu);
  EXPECT_EQ(bits.GetBits(32), 0x12345678u);
  EXPECT_TRUE(bits.AtEnd());
  EXPECT_EQ(bits.GetBits(8), 0u);
  EXPECT_EQ(bits.GetBit(), 0u);
  EXPECT_EQ(bits.PeekBits(8), 0u);
}

TEST_F(BitReaderTest, TakingUntilTwoZeroBytesMatchesTakingByteByByte) {
  // Bytes with many zeros, single and in runs, over more than a full window.
  std::vector<uint8_t> bytes(kWindow + 1000);
  uint32_t x = 2463534242u;
  for (uint8_t& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = x % 3 == 0 ? 0 : uint8_t(x >> 8);
  }
  const auto path = test::Wide(dir.Write("zeros.bin", bytes));
  const struct {
    int skipBits;  // bits taken first: 3 leaves the reader between bytes
    uint32_t w;
  } cases[] = {{0, 0x1234}, {0, 0x0100}, {0, 0x0001}, {0, 0}, {8, 0x0100}, {3, 0x0100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skipBits << " bits, w " << c.w);
    FileBits fastFile(path), slowFile(path);
    BitReader& fast = *fastFile;
    BitReader& slow = *slowFile;
    if (c.skipBits) fast.GetBits(c.skipBits), slow.GetBits(c.skipBits);
    uint32_t w = c.w;
    for (int found = 0; found < 200000; ++found) {
      uint32_t expected = w;
      while (expected != 0 && !slow.AtEnd()) expected = ((expected << 8) | slow.GetBits(8)) & 0xFFFF;
      w = fast.TakeUntilTwoZeroBytes(w);
      ASSERT_EQ(w, expected) << "pair " << found;
      ASSERT_EQ(fast.WindowPos(), slow.WindowPos()) << "pair " << found;
      ASSERT_EQ(fast.AtEnd(), slow.AtEnd()) << "pair " << found;
      if (fast.AtEnd()) break;
      w = 0x0100 | fast.GetBits(8);  // go on after the pair: the next byte, after a zero
      slow.GetBits(8);
    }
    EXPECT_TRUE(fast.AtEnd());
    EXPECT_EQ(fast.WindowCount(), slow.WindowCount());
  }
}

TEST_F(BitReaderTest, ReadsAtTheEndGiveWhatWasThere) {
  // A whole-byte read stops at the end with the bytes it took, not shifted further.
  FileBits wholeFile(test::Wide(dir.Write("b.bin", std::vector<uint8_t>{0x12, 0x34})));
  BitReader& whole = *wholeFile;
  EXPECT_EQ(whole.GetBits(32), 0x1234u);
  EXPECT_TRUE(whole.AtEnd());
  EXPECT_EQ(whole.WindowCount(), 0);  // nothing after the window

  // A bit-wise read shifts in zeros for the bits after the end.
  FileBits partialFile(test::Wide(dir.Write("c.bin", std::vector<uint8_t>{0xFF})));
  BitReader& partial = *partialFile;
  EXPECT_EQ(partial.GetBits(4), 0xFu);
  EXPECT_EQ(partial.GetBits(8), 0xF0u);
  EXPECT_TRUE(partial.AtEnd());
}

TEST_F(BitReaderTest, PeekLeavesTheStateAndStopsAtTheEndOfAShortWindow) {
  FileBits bitsFile(test::Wide(dir.Write("d.bin", std::vector<uint8_t>{0xAB, 0xCD})));
  BitReader& bits = *bitsFile;
  EXPECT_EQ(bits.GetBits(4), 0xAu);
  EXPECT_EQ(bits.PeekBits(12), 0xBCDu);
  EXPECT_EQ(bits.PeekBits(3), 0x5u);
  EXPECT_EQ(bits.PeekBits(16), 0u);  // the look meets the end
  EXPECT_FALSE(bits.AtEnd());
  EXPECT_EQ(bits.GetBits(12), 0xBCDu);
}

TEST_F(BitReaderTest, PeekAcrossAFullWindowLooksAtTheFile) {
  const std::vector<uint8_t> after = {0xDE, 0xAD, 0xBE, 0xEF};
  FileBits bitsFile(test::Wide(Patterned("e.bin", kWindow, after)));
  BitReader& bits = *bitsFile;
  for (size_t k = 0; k < kWindow - 2; ++k) bits.GetBits(8);
  bits.GetBits(4);
  const uint32_t expected = (uint32_t(PatternByte(kWindow - 2) & 0x0F) << 20) |
                            (uint32_t(PatternByte(kWindow - 1)) << 12) | 0xDEA;
  EXPECT_EQ(bits.PeekBits(24), expected);
  EXPECT_EQ(bits.PeekBits(24), expected);  // the look-ahead put the file position back
  EXPECT_EQ(bits.GetBits(12), expected >> 12);
  // The window is used up: only one window is delivered, but the bytes after it were counted.
  EXPECT_TRUE(bits.AtEnd());
  EXPECT_EQ(bits.GetBits(4), 0u);
  EXPECT_EQ(bits.WindowCount(), 4);
}

TEST_F(BitReaderTest, PeekAcrossAFullWindowNeedsFourBytesAfterIt) {
  FileBits bitsFile(test::Wide(Patterned("f.bin", kWindow, {0x11, 0x22})));
  BitReader& bits = *bitsFile;
  for (size_t k = 0; k < kWindow - 1; ++k) bits.GetBits(8);
  EXPECT_EQ(bits.PeekBits(8), PatternByte(kWindow - 1));
  EXPECT_EQ(bits.PeekBits(16), 0u);
}

TEST_F(BitReaderTest, ASecondWindowIsTheCallersToAskFor) {
  const size_t size = 2 * kWindow + 1000;
  FileBits bitsFile(test::Wide(Patterned("g.bin", size)));
  BitReader& bits = *bitsFile;
  for (size_t k = 0; k < kWindow / 4; ++k) bits.GetBits(32);
  EXPECT_TRUE(bits.AtEnd());
  EXPECT_EQ(bits.WindowCount(), static_cast<int32_t>(kWindow));  // at most one window is counted

  ASSERT_TRUE(bits.Seek(-static_cast<int32_t>(kWindow), sys::SeekOrigin::End));
  EXPECT_FALSE(bits.Fill());  // every window after the first reports the end ...
  bits.ClearEnd();            // ... and the caller takes it anyway
  ASSERT_FALSE(bits.AtEnd());
  EXPECT_EQ(bits.WindowCount(), static_cast<int32_t>(kWindow));
  const size_t start = size - kWindow;
  EXPECT_EQ(bits.GetBits(16), uint32_t(PatternByte(start)) << 8 | PatternByte(start + 1));
}

TEST_F(BitReaderTest, AnEmptyFileLeavesTheReaderAtItsEnd) {
  FileBits emptyFile(test::Wide(dir.Write("empty.bin", std::string())));
  BitReader& empty = *emptyFile;
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(empty.GetBits(8), 0u);
  empty.ClearEnd();  // no window to read from: the end stays
  EXPECT_TRUE(empty.AtEnd());
}

TEST_F(BitReaderTest, OverAnOpenFileItStartsAtItsPosition) {
  sys::File file;
  ASSERT_TRUE(file.Open(test::Wide(dir.Write("h.bin", std::vector<uint8_t>{1, 2, 3, 0x9C})), nullptr));
  MediaSource source(file);
  SourceCursor cursor(source);
  ASSERT_TRUE(cursor.Seek(3, sys::SeekOrigin::Begin));
  BitReader bits(cursor);
  EXPECT_EQ(bits.GetBits(4), 0x9u);
  BitReader atEnd(cursor);  // the first reader took the last byte
  EXPECT_TRUE(atEnd.AtEnd());
  EXPECT_EQ(atEnd.GetBits(8), 0u);
}

}  // namespace
}  // namespace mv
