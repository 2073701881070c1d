// The program on a GStreamer that lacks a decoder package: its plugins are all there but those that
// decode H.265 (the libav and libde265 plugins), in a plugin folder of symbolic links with a registry of
// its own. The HEVC stream is named as missing on standard error, with GStreamer's description and the
// package that provides it; the AC-3 stream beside it plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

const fs::path kPluginFolder = "/usr/lib/x86_64-linux-gnu/gstreamer-1.0";
const char* const kHevcPlugins[] = {"libgstlibav.so", "libgstde265.so"};

// True when apt keeps a package index here, so that the package can be named.
bool AptListsPresent() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/var/lib/apt/lists", error))
    if (entry.path().filename().string().find("_Packages") != std::string::npos) return fs::exists("/usr/lib/apt/apt-helper");
  return false;
}

std::vector<std::string> MissingLines(const std::string& errors) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = errors.substr(start, end - start);
    if (line.find(": missing ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(MissingDecoderRun, AStreamWithoutDecoderIsNamedWithWhatIsMissingAndThePackage) {
  if (!fs::exists(kPluginFolder / "libgstlibav.so")) GTEST_SKIP() << "the libav plugin is not installed";
  test::TempDir cwd, config, plugins;
  for (const fs::directory_entry& entry : fs::directory_iterator(kPluginFolder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".so" || std::find(std::begin(kHevcPlugins), std::end(kHevcPlugins), name) != std::end(kHevcPlugins))
      continue;
    fs::create_symlink(entry.path(), plugins.path() / name);
  }
  const std::string file = test::FixturePath("mp4/hevc-ac3.mp4").string();
  test::ProgramRunOptions options;
  options.limit = std::chrono::seconds(180);
  options.env = {"GST_PLUGIN_SYSTEM_PATH=" + plugins.path().string(), "GST_PLUGIN_SYSTEM_PATH_1_0=" + plugins.path().string(),
                 "GST_REGISTRY=" + (plugins.path() / "registry.bin").string()};
  const test::ProgramRun lacking = test::RunInFolder(cwd.path(), config.path(), {"--json", file}, options);
  ASSERT_FALSE(lacking.timedOut);
  EXPECT_EQ(lacking.exitStatus, 0) << lacking.errors;
  const std::vector<std::string> missing = MissingLines(lacking.errors);
  ASSERT_EQ(missing.size(), 1u) << lacking.errors;
  EXPECT_EQ(missing[0].rfind("morvelin: " + file + ": missing H.265", 0), 0u) << missing[0];
  if (AptListsPresent())
    EXPECT_NE(missing[0].find(" (install gstreamer1.0-libav)"), std::string::npos) << missing[0];
  else
    std::printf("apt's package lists are absent: the package is not named\n");

  // With every plugin, nothing is missing.
  options.env = {"GST_REGISTRY=" MORVELIN_GST_TEST_REGISTRY};
  const test::ProgramRun whole = test::RunInFolder(cwd.path(), config.path(), {"--json", file}, options);
  EXPECT_EQ(whole.exitStatus, 0) << whole.errors;
  EXPECT_TRUE(MissingLines(whole.errors).empty()) << whole.errors;
}

}  // namespace
}  // namespace mv
