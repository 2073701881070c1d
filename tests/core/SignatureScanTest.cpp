#include <gtest/gtest.h>

#include "readers/ContainerTable.h"
#include "core/Analysis.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using test::Bytes;

// The code of the container the program's table finds in the bytes.
uint8_t Scan(const std::vector<uint8_t>& b) {
  const ContainerDescriptor* found = ScanSignature(ByteView(b), Containers());
  return found ? found->code : kContainerUnknown;
}

TEST(SignatureScan, RecognisesEachSignatureAtTheStart) {
  struct Case {
    std::vector<uint8_t> head;
    uint8_t type;
  } cases[] = {
      {{'F', 'L', 'V', 1, 5}, kContainerFlv},
      {{'.', 'R', 'M', 'F', 0}, kContainerRealMedia},
      {{'O', 'g', 'g', 'S', 0}, kContainerOgg},
      {{0x30, 0x26, 0xB2, 0x75, 0x8E}, kContainerAsf},
      {{0x1A, 0x45, 0xDF, 0xA3, 0x01}, kContainerMatroska},
      {{0, 0, 1, 0xB3, 0x16}, kContainerMpeg},
      {{0, 0, 1, 0xBA, 0x44}, kContainerMpeg},
      {{'.', 'r', 'a', 0xFD, 0}, kContainerRealAudio},
      {{0x1F, 0x07, 0x00, 0x3F, 0x78}, kContainerDv},  // 525 lines
      {{0x1F, 0x07, 0x00, 0xBF, 0x78}, kContainerDv},  // 625 lines
      {{0x1F, 0x07, 0x01, 0xBF, 0x78}, kContainerUnknown},  // a header block, but not the first
      {{'F', 'L', 'V', 2}, kContainerUnknown},  // only version 1 counts
      {{0, 0, 1, 0xB5}, kContainerUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.head), c.type) << int(c.head[1]);
}

TEST(SignatureScan, RiffFormDecidesAndOtherFormsKeepScanning) {
  EXPECT_EQ(Scan(Bytes().text("RIFF").u32(100).text("AVI LIST")), kContainerAvi);
  // WAVE is told by its probe, before any word scan; so are its 64-bit forms.
  EXPECT_EQ(Scan(Bytes().text("RIFF").u32(100).text("WAVEfmt ").zeros(100)), kContainerWav);
  EXPECT_EQ(Scan(Bytes().text("RF64").u32(~0u).text("WAVEds64").zeros(100)), kContainerWav);
  EXPECT_EQ(Scan(Bytes().text("BW64").u32(~0u).text("WAVEds64").zeros(100)), kContainerWav);
  EXPECT_EQ(Scan(Bytes().text("RF64").u32(~0u).text("AVI ").zeros(100)), kContainerUnknown);
  // A video CD track is read as one, though a pack header follows.
  EXPECT_EQ(Scan(Bytes().text("RIFF").u32(100).text("CDXA").u32be(0x000001BA)), kContainerVideoCd);
  // The word at p + 8 is compared with the whole table: a signature there counts as found.
  EXPECT_EQ(Scan(Bytes().text("RIFF").u32(100).text("OggS")), kContainerOgg);
  // ... including RIFF itself, which looks 8 bytes further again.
  EXPECT_EQ(Scan(Bytes().text("RIFF").u32(0).text("RIFF").u32(0).text("AVI ")), kContainerAvi);
  // A WAVE file whose data happens to hold another container's signature stays a WAVE file.
  EXPECT_EQ(Scan(Bytes().text("RIFF").u32(100).text("WAVE").zeros(20).u32be(0x000001BA)), kContainerWav);
}

TEST(SignatureScan, FindsAPackHeaderAfterPaddingAtAnyOffsetBelow128) {
  for (size_t offset : {1u, 17u, 64u, 124u}) {
    Bytes b;
    b.zeros(offset).u32be(0x000001BA).zeros(200);
    EXPECT_EQ(Scan(b), kContainerMpeg) << offset;
  }
  // At 125 the word runs past the 128 bytes: the missing byte counts as zero, so 00 00 01 is not enough.
  EXPECT_EQ(Scan(Bytes().zeros(125).u32be(0x000001BA)), kContainerUnknown);
  // A RIFF at 124 whose form word lies past the buffer reads as zeros and matches nothing.
  EXPECT_EQ(Scan(Bytes().zeros(124).text("RIFF").u32(0).text("AVI ")), kContainerUnknown);
}

TEST(SignatureScan, SignatureAt127RunsPastTheBufferAndDoesNotMatch) {
  // "OggS" at 127: only "O" is inside the 128 bytes; the rest counts as zero.
  EXPECT_EQ(Scan(Bytes().zeros(127).text("OggS").zeros(10)), kContainerUnknown);
  // A short read: bytes beyond what was read count as zero too.
  const std::vector<uint8_t> shortHead = {0, 0, 1};
  EXPECT_EQ(Scan(shortHead), kContainerUnknown);
}

TEST(SignatureScan, FirstMatchInFileOrderWins) {
  EXPECT_EQ(Scan(Bytes().zeros(3).text("OggS").text(".RMF")), kContainerOgg);
}

}  // namespace
}  // namespace mv
