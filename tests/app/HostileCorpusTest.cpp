// The batch run on files as a damaged disk, an unfinished copy or a hostile writer leaves them, built
// sparse at test time (a real file's head, then zeros up to gigabytes: no disk is used). Every file
// ends within the run's time limit with its row or its reason, the program's own reads stay within a
// budget that does not grow with the files' lengths, and a file that crashes the media framework
// costs its own row alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using test::Bytes;

constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kGiB = 1024 * kMiB;

std::vector<uint8_t> Fixture(const std::string& name) { return test::ReadFileBytes(test::FixturePath(name)); }

std::vector<uint8_t> Head(const std::string& fixture, size_t n = 64 * 1024) {
  std::vector<uint8_t> bytes = Fixture(fixture);
  if (bytes.size() > n) bytes.resize(n);
  return bytes;
}

size_t Find(const std::vector<uint8_t>& bytes, const std::string& text) {
  const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

struct HostileFile {
  std::string name;
  std::vector<uint8_t> head;
  uint64_t length;                 // zeros after the head up to this length
  std::vector<uint8_t> tail = {};  // the file's last bytes, after the zeros
};

// A real MP4 whose movie box (moved to the front) declares `size` bytes: the 64-bit form above 4 GiB.
std::vector<uint8_t> Mp4WithMovieBoxOf(uint64_t size) {
  const std::vector<uint8_t> mp4 = Fixture("mp4/h264-aac-faststart.mp4");
  const size_t moov = Find(mp4, "moov") - 4;
  const uint32_t moovSize = uint32_t(mp4[moov]) << 24 | mp4[moov + 1] << 16 | mp4[moov + 2] << 8 | mp4[moov + 3];
  Bytes bytes;
  bytes.append({mp4.begin(), mp4.begin() + moov});  // ftyp
  if (size > 0xFFFFFFFF)
    bytes.u32be(1).text("moov").u32be(uint32_t(size >> 32)).u32be(uint32_t(size));
  else
    bytes.u32be(uint32_t(size)).text("moov");
  return bytes.append({mp4.begin() + moov + 8, mp4.begin() + moov + moovSize});
}

// A real ASF head whose header object declares 4 GiB.
std::vector<uint8_t> AsfWithHeaderOf4GiB() {
  std::vector<uint8_t> head = Head("asf/wmv1_wmav2.wmv", 8192);
  const std::vector<uint8_t> size = Bytes().u64(4 * kGiB);
  std::copy(size.begin(), size.end(), head.begin() + 16);
  return head;
}

// A real AVI cut after the start of its movi list, both sizes 0 as a recorder leaves them until it
// finishes: the chunks appended later all count as the recording's.
std::vector<uint8_t> AviBeingRecorded() {
  std::vector<uint8_t> head = Fixture("avi/mpeg4-mp3.avi");
  const size_t movi = Find(head, "movi");
  head.resize(movi + 4);
  PutLe32(head, 4, 0);
  PutLe32(head, movi - 4, 0);
  return head;
}

std::vector<HostileFile> Corpus() {
  const Bytes flvHeader = Bytes().text("FLV").u8(1).u8(5).u32be(9);
  const std::vector<uint8_t> wav = Fixture("wav/pcm_s16le.wav");
  const std::vector<uint8_t> mp3 = Fixture("audio/cbr.mp3");
  constexpr uint32_t kId3v2Largest = 0x0FFFFFFF;  // 256 MiB less one byte, the most 28 syncsafe bits hold
  return {
      {"riff-size-0.avi", Bytes().text("RIFF").u32(0).text("AVI "), 5 * kGiB},
      {"head-then-zeros.avi", Head("avi/mpeg4-mp3.avi", 4096), 64 * kMiB},
      {"head-then-zeros-5g.avi", Head("avi/mpeg4-mp3.avi", 4096), 5 * kGiB},
      {"hdrl-4g.avi", Bytes().text("RIFF").u32(0).text("AVI LIST").u32(0xFFFFFFF0).text("hdrl"), 5 * kGiB},
      // A video stream whose two format chunks have size zero.
      {"zero-size-strf.avi",
       Bytes().text("RIFF").u32(0).text("AVI LIST").u32(160).text("hdrlavih").u32(56).zeros(56).text("LIST").u32(84)
           .text("strlstrh").u32(56).text("vids").zeros(52).text("strf").u32(0).text("strf").u32(0),
       32 * kMiB},
      {"zeros-after-header.flv", flvHeader, 5 * kGiB},
      {"script-16m.flv",
       Bytes().append(flvHeader).u32be(0).u8(18).u8(0xFF).u8(0xFF).u8(0xFF).u32be(0).u8(0).u8(0).u8(0).u8(2).u16be(10)
           .text("onMetaData").u8(8).u32be(0xFFFFFFFF),
       5 * kGiB},
      {"head-then-zeros.wmv", Head("asf/wmv1_wmav2.wmv", 8192), 5 * kGiB},
      {"header-4g.wmv", AsfWithHeaderOf4GiB(), 5 * kGiB},
      {"head-then-zeros.mpg", Head("mpeg/mpeg2-ps-mp2-ac3.mpg", 8192), 5 * kGiB},
      {"head-then-zeros.ogv", Head("ogg/theora_vorbis.ogv", 8192), 5 * kGiB},
      {"head-then-zeros.webm", Head("probe/vp8-vorbis.webm", 8192), 5 * kGiB},
      {"moov-4g.mp4", Mp4WithMovieBoxOf(4 * kGiB), 5 * kGiB},
      {"moov-1g.mp4", Mp4WithMovieBoxOf(1 * kGiB), 5 * kGiB},
      {"id3-256m.mp3", Bytes().text("ID3").u8(4).u8(0).u8(0).u32be(0x7F7F7F7F), 10 + kId3v2Largest + mp3.size(), mp3},
      {"head-then-zeros.wav", Head("wav/pcm_s16le.wav", 4096), 5 * kGiB},
      {"fmt-4g.wav", Bytes().text("RIFF").u32(0).text("WAVEfmt ").u32(0xFFFFFFF0).append({wav.begin() + 20, wav.begin() + 36}),
       5 * kGiB},
  };
}

// Settings of a batch run: silent, fast analyse (files the own readers answer never reach the
// framework).
void WriteSettings(const std::filesystem::path& config) {
  std::filesystem::create_directories(config / "morvelin");
  std::ofstream(config / "morvelin" / "registry.txt")
      << "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n\"ChSilent\"=dword:00000001\n\"ChFastScan\"=dword:00000001\n";
}

std::filesystem::path WriteSparse(const test::TempDir& dir, const HostileFile& f) {
  const auto path = dir.Write(f.name, f.head);
  std::filesystem::resize_file(path, f.length - f.tail.size());
  std::ofstream(path, std::ios::binary | std::ios::app).write(reinterpret_cast<const char*>(f.tail.data()),
                                                             static_cast<std::streamsize>(f.tail.size()));
  return path;
}

// Whether the file has its row in the export or its reason among the run's messages.
void ExpectRowOrReason(const std::vector<std::string>& exportLines, const test::ProgramRun& run, const std::string& file) {
  bool row = false;
  for (const std::string& line : exportLines) row |= line.rfind(file + ";", 0) == 0;
  const bool reason = run.errors.find(file) != std::string::npos;
  EXPECT_TRUE(row || reason) << file << " has neither a row nor a reason";
}

// Appends video chunks of 4 KiB to a file at about 4 MB/s until stopped, as a recorder does.
class Appender {
 public:
  explicit Appender(const std::filesystem::path& path)
      : thread_([this, path] {
          std::ofstream out(path, std::ios::binary | std::ios::app);
          const std::vector<uint8_t> chunk = Bytes().text("00dc").u32(4088).zeros(4088);
          while (!stop_) {
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
            out.flush();
            appended_ += chunk.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~Appender() { Stop(); }
  // Bytes appended so far.
  uint64_t Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return appended_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> appended_{0};
  std::thread thread_;
};

TEST(HostileCorpus, EveryFileEndsWithItsRowWithinTheBudget) {
  test::TempDir cwd, config, media;
  WriteSettings(config.path());
  std::vector<std::string> files;
  for (const HostileFile& f : Corpus()) {
    if (f.head.empty()) continue;  // a fixture that is not there
    files.push_back(WriteSparse(media, f).string());
  }
  // Files that crash GStreamer's RealMedia demuxer (tests/fixtures/PROVENANCE.md). Under fast analyse
  // the own reader's row stands and the framework is not asked; BatchRun's test has the playback test
  // crash on them.
  files.push_back(media.Write("realmedia-mutated-1.rm", Fixture("hostile/realmedia-mutated-1.rm")).string());
  if (const auto second = std::filesystem::path(MORVELIN_PUBLIC_SAMPLES_DIR).parent_path() / "hostile_samples" /
                          "realmedia-mutated-2.rm";
      std::filesystem::exists(second))
    files.push_back(media.Write("realmedia-mutated-2.rm", test::ReadFileBytes(second)).string());
  // A file that grows while it is scanned.
  const auto recording = media.Write("being-recorded.avi", AviBeingRecorded());
  files.push_back(recording.string());
  Appender appender(recording);

  const test::ProgramRun run = test::RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"},
                                                 std::chrono::seconds(120));
  const uint64_t appended = appender.Stop();
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.exitStatus, 255) << run.errors;
  const auto lines = test::CrlfLines(cwd.path() / "morvelin-list.csv");
  for (const std::string& file : files) ExpectRowOrReason(lines, run, file);
  // The program's own reads: its data files and libraries, and a bounded walk per file (the movie
  // boxes that claim gigabytes are read up to the MP4 reader's 16 MiB cap each); the files' lengths
  // (gigabytes) never show.
  EXPECT_LT(run.bytesRead, 64 * kMiB) << run.bytesRead;
  std::printf("hostile corpus: %zu files, %.2f s, %llu bytes in %llu read calls, peak %ld KiB; %llu bytes appended\n",
              files.size(), run.seconds, static_cast<unsigned long long>(run.bytesRead),
              static_cast<unsigned long long>(run.readCalls), run.peakKiB, static_cast<unsigned long long>(appended));
}

#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer reserves terabytes of address space up front
TEST(HostileCorpus, AMovieBoxClaimingGigabytesFitsIntoALimitedAddressSpace) {
  test::TempDir cwd, config, media;
  WriteSettings(config.path());
  const auto hostile = WriteSparse(media, {"moov-4g.mp4", Mp4WithMovieBoxOf(4 * kGiB), 5 * kGiB});
  const auto good = media.Write("good.mp4", Fixture("mp4/h264-aac.mp4"));

  const test::ProgramRun run = test::RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"},
                                                 std::chrono::seconds(60), 3 * kGiB);
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.exitStatus, 255) << run.errors;
  const auto lines = test::CrlfLines(cwd.path() / "morvelin-list.csv");
  for (const auto& file : {hostile, good}) ExpectRowOrReason(lines, run, file.string());
  EXPECT_LT(run.peakKiB, 1024 * 1024) << "KiB";
}
#endif

}  // namespace
}  // namespace mv
