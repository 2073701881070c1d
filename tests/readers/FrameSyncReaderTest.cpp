// The ADTS, AC-3/E-AC-3, DTS and FLAC readers on byte-built and rewritten files: the stored forms
// of DTS, the fields of headers the fixtures do not cover, and broken headers.
#include <algorithm>
#include <string>
#include <vector>

#include "AudioFrameBuilder.h"
#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/FlacReader.h"
#include "readers/FrameSyncReaders.h"
#include "readers/ReaderTest.h"

namespace mv {
namespace {

std::vector<uint8_t> Fixture(const char* name) { return test::ReadFileBytes(test::FixturePath(std::string("audio/") + name)); }

// The 16-bit big-endian DTS stream rewritten with its 16-bit words swapped.
std::vector<uint8_t> LittleEndian16(std::vector<uint8_t> bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

// The 16-bit big-endian DTS stream of 512-byte frames rewritten with 14 bits in each 16-bit word
// (the sign of the 14 bits extended into the other two, as such streams store them), frame by frame,
// each frame starting on a word.
std::vector<uint8_t> FourteenBit(const std::vector<uint8_t>& bytes, bool littleEndian) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t word) {
    if (word & 0x2000) word |= 0xC000;
    out.push_back(static_cast<uint8_t>(littleEndian ? word : word >> 8));
    out.push_back(static_cast<uint8_t>(littleEndian ? word >> 8 : word));
  };
  constexpr size_t kFrame = 512;
  for (size_t start = 0; start < bytes.size(); start += kFrame) {
    uint64_t bits = 0;
    unsigned count = 0;
    for (size_t i = start; i < std::min(start + kFrame, bytes.size()); ++i) {
      bits = bits << 8 | bytes[i];
      count += 8;
      if (count >= 14) {
        count -= 14;
        put(static_cast<uint32_t>(bits >> count) & 0x3FFF);
      }
    }
    if (count) put(static_cast<uint32_t>(bits << (14 - count)) & 0x3FFF);
  }
  return out;
}

class FrameSyncReaderTest : public test::ReaderTest {
 protected:
  // Runs reader on bytes and checks the stream's description.
  void Expect(ContainerReader reader, const std::vector<uint8_t>& bytes, uint16_t tag, uint16_t channels, uint32_t rate,
              uint32_t duration) {
    ASSERT_EQ(RunOn(reader, bytes), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].formatTag, tag);
    EXPECT_EQ(info.audio[0].channels, channels);
    EXPECT_EQ(info.audio[0].sampleRate, rate);
    EXPECT_EQ(info.audio[0].duration, duration);
  }
};

TEST_F(FrameSyncReaderTest, DtsIsReadInEachOfItsStoredForms) {
  // dts.dts is 1.003 s; a second copy makes its duration a whole 2 s in every form.
  const std::vector<uint8_t> once = Fixture("dts.dts");
  const std::vector<uint8_t> bytes = test::Concat({once, once});
  ASSERT_EQ(RunOn(GetDtsInfo, bytes), ReadFailure::kNone);
  const AudioStreamInfo bigEndian = info.audio[0];
  EXPECT_EQ(bigEndian.duration, 2u);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"16-bit little-endian", LittleEndian16(bytes)},
      {"14-bit big-endian", FourteenBit(bytes, false)},
      {"14-bit little-endian", FourteenBit(bytes, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(GetDtsInfo, c.bytes, 0x2001, 2, 48000, 2);
    EXPECT_EQ(info.audio[0].sampleCount, bigEndian.sampleCount);
    EXPECT_EQ(info.audio[0].byteRate, bigEndian.byteRate);
  }
}

TEST_F(FrameSyncReaderTest, ADtsHdSubstreamAfterEachCoreFrameBelongsToIt) {
  // An extension substream of 1000 bytes after each 512-byte core frame (short size fields: header
  // size 15, size less one 999).
  const std::vector<uint8_t> core = Fixture("dts.dts");
  ASSERT_EQ(RunOn(GetDtsInfo, core), ReadFailure::kNone);
  const uint32_t samples = info.audio[0].sampleCount;
  const size_t frame = 512;
  test::Bytes substream;
  substream.u32be(0x64582025).u8(0).u32be(15u << 21 | 999u << 5).zeros(1000 - 9);
  std::vector<uint8_t> bytes;
  for (size_t at = 0; at + frame <= core.size(); at += frame) {
    bytes.insert(bytes.end(), core.begin() + static_cast<std::ptrdiff_t>(at), core.begin() + static_cast<std::ptrdiff_t>(at + frame));
    bytes.insert(bytes.end(), substream.data().begin(), substream.data().end());
  }
  ASSERT_EQ(RunOn(GetDtsInfo, bytes), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].sampleCount, samples);
  EXPECT_EQ(info.audio[0].size, bytes.size());
}

TEST_F(FrameSyncReaderTest, BrokenHeadersAreNotFrames) {
  std::vector<uint8_t> ac3 = Fixture("ac3-51.ac3");
  std::vector<uint8_t> badRate = ac3;
  badRate[4] |= 0xC0;  // fscod 3: reserved
  std::vector<uint8_t> adts = Fixture("adts.aac");
  std::vector<uint8_t> badLength = adts;
  badLength[3] &= 0xFC, badLength[4] = 0, badLength[5] &= 0x1F;  // a frame of 0 bytes
  struct Case {
    const char* name;
    ContainerReader reader;
    std::vector<uint8_t> bytes;
    ReadFailure failure;
  } cases[] = {
      {"AC-3 with a reserved sampling rate in its first frame", GetAc3Info, badRate, ReadFailure::kNone},
      {"ADTS with a zero frame length in its first frame", GetAdtsInfo, badLength, ReadFailure::kNone},
      {"AC-3 cut inside its first frame", GetAc3Info, std::vector<uint8_t>(ac3.begin(), ac3.begin() + 700), ReadFailure::kNotThisFormat},
      {"nothing but zeros", GetDtsInfo, std::vector<uint8_t>(5000), ReadFailure::kNotThisFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunOn(c.reader, c.bytes), c.failure);
  }
  // The first good frame follows the broken one.
  ASSERT_EQ(RunOn(GetAc3Info, badRate), ReadFailure::kNone);
  EXPECT_EQ(info.headerSize, 768u);
}

// A file whose first header is damaged is still recognised by the sync word it starts with, and read
// from the next frame that a following one confirms; a sync word alone is no stream.
TEST_F(FrameSyncReaderTest, ADamagedFirstHeaderIsRecognisedAndResynchronised) {
  std::vector<uint8_t> dts = Fixture("dts.dts");
  dts[6] = 0xFF, dts[8] = 0xFF, dts[9] = 0xC1;  // frame size, sampling rate and bit rate out of range
  std::vector<uint8_t> ac3 = Fixture("ac3-51.ac3");
  ac3[4] |= 0xC0;
  std::vector<uint8_t> adts = Fixture("adts.aac");
  adts[3] &= 0xFC, adts[4] = 0, adts[5] &= 0x1F;
  std::vector<uint8_t> syncAlone(8192);
  for (size_t at : {size_t(0), size_t(512)}) std::copy_n(Fixture("dts.dts").begin(), 4, syncAlone.begin() + at);
  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    int container;  // -1: not recognised
  } cases[] = {
      {"DTS", dts, kContainerDts}, {"AC-3", ac3, kContainerAc3}, {"ADTS", adts, kContainerAac}, {"a DTS sync word alone", syncAlone, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContainerDescriptor* found = ScanSignature(ByteView(c.bytes.data(), c.bytes.size()), Containers());
    EXPECT_EQ(found ? found->code : -1, c.container);
  }
  Expect(GetDtsInfo, dts, 0x2001, 2, 48000, 0);  // 93 frames of 512 samples after the damaged one
  EXPECT_EQ(info.headerSize, 512u);
  EXPECT_EQ(info.audio[0].sampleCount, 93u * 512);
}

TEST_F(FrameSyncReaderTest, AnEac3ProgramCountsTheChannelsItsDependentSubstreamsAdd) {
  using S = test::Eac3Substream;
  const S surround51{.acmod = 7, .lfe = true};
  constexpr uint16_t kLsRs = 0x1800, kRearPair = 1u << 9, kWidePair = 1u << 5, kCentreSurround = 1u << 8;
  struct Case {
    const char* name;
    std::vector<S> unit;
    uint16_t channels;
  } cases[] = {
      {"5.1 alone", {surround51}, 6},
      {"7.1: 5.1 and the rear pair", {surround51, S{.streamType = 1, .chanmap = kRearPair}}, 8},
      {"7.1 whose dependent substream also carries the side pair it replaces",
       {surround51, S{.streamType = 1, .acmod = 6, .chanmap = kLsRs | kRearPair, .compression = true}}, 8},
      {"two dependent substreams", {surround51, S{.streamType = 1, .chanmap = kRearPair}, S{.streamType = 1, .substreamId = 1, .chanmap = kWidePair}}, 10},
      {"a dependent substream with no map has its coding mode's places", {surround51, S{.streamType = 1, .acmod = 2}}, 6},
      {"a dual-mono dependent substream with a map", {S{.acmod = 2}, S{.streamType = 1, .acmod = 0, .chanmap = kCentreSurround}}, 3},
      {"a second program is not counted", {S{.acmod = 2}, S{.substreamId = 1, .acmod = 7, .lfe = true}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 125 access units of 1536 samples: 4 s at 48 kHz, whatever the substreams.
    Expect(GetAc3Info, test::Eac3Stream(c.unit, 125), 0xEAC3, c.channels, 48000, 4);
    EXPECT_EQ(info.audio[0].sampleCount, 125u * 1536);
  }
}

TEST_F(FrameSyncReaderTest, AdtsChannelsFromTheProgramConfigElement) {
  struct Case {
    const char* name;
    test::AdtsProgram program;
    uint32_t frameBytes;
    bool protectedHeader;
    uint16_t channels;
  } cases[] = {
      {"5.1", {.front = {false, true}, .back = {true}, .lfe = 1}, 64, false, 6},
      {"7.1 with side elements", {.front = {false, true}, .side = {true}, .back = {true}, .lfe = 1}, 64, false, 8},
      {"mixdown fields before the elements", {.front = {true}, .back = {false}, .mixdowns = true}, 64, false, 3},
      {"after the CRC of a protected header", {.front = {false, true}, .back = {true}, .lfe = 1}, 64, true, 6},
      {"a block that starts with another element", {.front = {true}, .firstElement = 1}, 64, false, 0},
      {"an element cut off by the frame's end", {.front = {true, true, true, true}, .side = {true, true}, .back = {true, true}}, 11, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 100; ++i) bytes = test::Concat({bytes, test::AdtsPceFrame(c.program, c.frameBytes, c.protectedHeader)});
    Expect(GetAdtsInfo, bytes, 0x00FF, c.channels, 44100, 2);
  }
}

// "fLaC", then a STREAMINFO block (its last-block flag as asked) with the given fields.
std::vector<uint8_t> Flac(uint32_t rate, uint32_t channels, uint32_t bits, uint64_t samples, bool last = true) {
  const uint64_t fields = uint64_t{rate} << 44 | uint64_t{channels - 1} << 41 | uint64_t{bits - 1} << 36 | samples;
  test::Bytes b;
  b.text("fLaC").u8(last ? 0x80 : 0).u8(0).u8(0).u8(34).u16be(4096).u16be(4096).zeros(6);
  for (int shift = 56; shift >= 0; shift -= 8) b.u8(static_cast<uint8_t>(fields >> shift));
  return b.zeros(16).data();
}

TEST_F(FrameSyncReaderTest, FlacStreamInfoAndTheMetadataBlocksAfterIt) {
  // A picture block of 500 KiB: the frames start after it, past the head window.
  const auto picture = test::Concat({test::Bytes().u8(0x86).u8(0x07).u8(0xD0).u8(0x00).data(), std::vector<uint8_t>(500 * 1024)});
  const auto frames = std::vector<uint8_t>(100000, 0x5A);
  ASSERT_EQ(RunOn(GetFlacInfo, test::Concat({Flac(96000, 8, 24, 96000 * 10, false), picture, frames})), ReadFailure::kNone);
  EXPECT_EQ(info.headerSize, 4u + 38 + 4 + 500 * 1024);
  EXPECT_EQ(info.audio[0].size, frames.size());
  EXPECT_EQ(info.audio[0].channels, 8);
  EXPECT_EQ(info.audio[0].duration, 10u);
  EXPECT_EQ(info.audio[0].byteRate, 10000u);
  EXPECT_LE(last.reads.calls, 2u);

  // Samples in all not known: no duration, no rate.
  ASSERT_EQ(RunOn(GetFlacInfo, test::Concat({Flac(44100, 2, 16, 0), frames})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].duration, 0u);
  EXPECT_EQ(info.audio[0].byteRate, 0u);

  // No STREAMINFO first, or cut inside it.
  std::vector<uint8_t> notFirst = Flac(44100, 2, 16, 44100);
  notFirst[4] = 0x84;
  EXPECT_EQ(RunOn(GetFlacInfo, notFirst), ReadFailure::kHeadersIncomplete);
  std::vector<uint8_t> cut = Flac(44100, 2, 16, 44100);
  cut.resize(30);
  EXPECT_EQ(RunOn(GetFlacInfo, cut), ReadFailure::kHeadersIncomplete);
}

}  // namespace
}  // namespace mv
