// The batch run on files as a damaged disk, an unfinished copy or a hostile writer leaves them, built
// sparse at test time (a real file's head, then zeros up to gigabytes: no disk is used). Every file
// ends within the run's time limit with its row or its reason, the program's own reads stay within a
// budget that does not grow with the files' lengths, and a file that crashes the media framework
// costs its own row alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kGiB = 1024 * kMiB;

std::vector<uint8_t> Head(const std::string& fixture, size_t n = 64 * 1024) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(test::FixturePath(fixture));
  if (bytes.size() > n) bytes.resize(n);
  return bytes;
}
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }
std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct HostileFile {
  std::string name;
  std::vector<uint8_t> head;
  uint64_t length;  // zeros after the head up to this length
};

std::vector<HostileFile> Corpus() {
  const std::vector<uint8_t> flvHeader = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9};
  return {
      {"riff-size-0.avi", Join({Text("RIFF"), Le32(0), Text("AVI ")}), 5 * kGiB},
      {"head-then-zeros.avi", Head("avi/mpeg4-mp3.avi", 4096), 64 * kMiB},
      {"head-then-zeros-5g.avi", Head("avi/mpeg4-mp3.avi", 4096), 5 * kGiB},
      {"hdrl-4g.avi", Join({Text("RIFF"), Le32(0), Text("AVI LIST"), Le32(0xFFFFFFF0), Text("hdrl")}), 5 * kGiB},
      {"zeros-after-header.flv", flvHeader, 5 * kGiB},
      {"script-16m.flv",
       Join({flvHeader, {0, 0, 0, 0, 18, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 2, 0, 10}, Text("onMetaData"),
             {8, 0xFF, 0xFF, 0xFF, 0xFF}}),
       5 * kGiB},
      {"head-then-zeros.wmv", Head("asf/wmv1_wmav2.wmv", 8192), 5 * kGiB},
      {"head-then-zeros.mpg", Head("mpeg/mpeg2-ps-mp2-ac3.mpg", 8192), 5 * kGiB},
      {"head-then-zeros.ogv", Head("ogg/theora_vorbis.ogv", 8192), 5 * kGiB},
      {"head-then-zeros.webm", Head("probe/vp8-vorbis.webm", 8192), 5 * kGiB},
  };
}

TEST(HostileCorpus, EveryFileEndsWithItsRowWithinTheBudget) {
  test::TempDir cwd, config, media;
  std::filesystem::create_directories(config.path() / "morvelin");
  std::ofstream(config.path() / "morvelin" / "registry.txt")
      << "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n\"ChSilent\"=dword:00000001\n\"ChFastScan\"=dword:00000001\n";
  std::vector<std::string> files;
  for (const HostileFile& f : Corpus()) {
    if (f.head.empty()) continue;  // a fixture that is not there
    const auto path = media.Write(f.name, f.head);
    std::filesystem::resize_file(path, f.length);
    files.push_back(path.string());
  }
  // The files that crash the media framework, when the shared samples are at hand.
  const std::filesystem::path shared = std::filesystem::path(MORVELIN_PUBLIC_SAMPLES_DIR).parent_path() / "hostile_samples";
  for (const char* name : {"realmedia-mutated-1.rm", "realmedia-mutated-2.rm"}) {
    if (!std::filesystem::exists(shared / name)) continue;
    std::filesystem::copy_file(shared / name, media.path() / name);
    files.push_back((media.path() / name).string());
  }

  const test::ProgramRun run = test::RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"},
                                                 std::chrono::seconds(120));
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.exitStatus, 255) << run.errors;
  const auto lines = test::CrlfLines(cwd.path() / "morvelin-list.csv");
  for (const std::string& file : files) {
    bool row = false;
    for (const std::string& line : lines) row |= line.rfind(file + ";", 0) == 0;
    const bool reason = run.errors.find(file) != std::string::npos;
    EXPECT_TRUE(row || reason) << file << " has neither a row nor a reason";
  }
  // The program's own reads: its data files and libraries, and a bounded walk per file; the files'
  // lengths (gigabytes) never show.
  EXPECT_LT(run.bytesRead, 64 * kMiB) << run.bytesRead;
  std::printf("hostile corpus: %zu files, %.2f s, %llu bytes in %llu read calls, peak %ld KiB\n", files.size(),
              run.seconds, static_cast<unsigned long long>(run.bytesRead),
              static_cast<unsigned long long>(run.readCalls), run.peakKiB);
}

}  // namespace
}  // namespace mv
