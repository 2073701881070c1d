/*
 * Tests DirectX version detection: a complete answer from the installed DxDiag provider is used as
 * it stands, and otherwise version rules are applied to the system32 files of a Wine prefix.
 * TableDxDiag returns a fixed answer and WinePrefix builds a throwaway prefix of PE files with
 * chosen file versions. Detect calls DetectDirectXVersion and collects the packed value and the
 * text. Judging by the expected values, the packed form keeps the major part from bit 16 up, the
 * minor part in bits 8 to 15 and the letter in the low byte, with a=1, b=2 and c=3.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "inventory/DirectXVersion.h"
#include "support/PeBuilder.h"
#include "support/TestSupport.h"
#include "sys/DxDiag.h"

namespace mv {
namespace {

// Returns the same optional answer on every call; a partly filled answer lets a test check the
// fallback to the files.
class TableDxDiag final : public sys::DxDiagProvider {
 public:
  explicit TableDxDiag(std::optional<sys::DxDiagSystemInfo> info) : info_(std::move(info)) {}
  std::optional<sys::DxDiagSystemInfo> SystemInfo() override { return info_; }

 private:
  std::optional<sys::DxDiagSystemInfo> info_;
};

// A Wine prefix in a temporary folder, with $WINEPREFIX pointing at it for the test's duration.
class WinePrefix {
 public:
  // Saves any earlier $WINEPREFIX so the destructor can restore it, or unset it if there was none.
  WinePrefix() {
    if (const char* old = std::getenv("WINEPREFIX")) saved_ = old;
    ::setenv("WINEPREFIX", dir_.path().c_str(), 1);
  }
  ~WinePrefix() {
    if (saved_) ::setenv("WINEPREFIX", saved_->c_str(), 1);
    else ::unsetenv("WINEPREFIX");
    // Also clears the provider, so a provider installed during the test does not stay installed
    // after the test ends.
    sys::SetDxDiagProvider(nullptr);
  }
  // Writes a PE image whose version resource has the given fixed file version. Passing nullopt
  // gives a resource with no fixed information.
  void AddSystemFile(const std::string& name, std::optional<uint64_t> version) {
    sys::VersionResource resource;
    resource.fileVersion = version;
    dir_.Write("drive_c/windows/system32/" + name, test::PeImage(test::VersionInfoBlock(resource)));
  }
  void AddPlainFile(const std::string& name) { dir_.Write("drive_c/windows/system32/" + name, std::string("text")); }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  test::TempDir dir_;
  std::optional<std::string> saved_;
};

struct Detected {
  // Starts at all ones so a test can tell whether DetectDirectXVersion wrote the value at all.
  uint32_t packed = 0xFFFFFFFF;
  std::string text;
};

Detected Detect() {
  Detected d;
  // Ten bytes is enough for texts such as "9.0c" and their terminator.
  char text[10];
  DetectDirectXVersion(&d.packed, text, sizeof text);
  d.text = text;
  return d;
}

TEST(DirectXVersion, PackedVersionsCompareHighPartFirst) {
  EXPECT_EQ(PackVersion(4, 8, 0, 400), 0x0004000800000190ull);
  EXPECT_EQ(CompareVersion64(PackVersion(4, 8, 0, 0), PackVersion(4, 7, 0xFFFF, 0xFFFF)), 1);
  EXPECT_EQ(CompareVersion64(PackVersion(4, 7, 0, 700), PackVersion(4, 7, 0, 716)), -1);
  EXPECT_EQ(CompareVersion64(PackVersion(0xFFFF, 0, 0, 0), PackVersion(1, 0, 0, 0)), 1);  // unsigned
  EXPECT_EQ(CompareVersion64(PackVersion(5, 1, 2, 3), PackVersion(5, 1, 2, 3)), 0);
}

// The d3d9.dll file on its own would give 9.0, but the complete provider answer 9, 0, "C" wins. It
// packs to 0x00090003 and is shown with a lowercase letter, "9.0c".
TEST(DirectXVersion, ProviderAnswerIsUsedWhenComplete) {
  WinePrefix prefix;
  prefix.AddSystemFile("d3d9.dll", PackVersion(5, 3, 1, 904));  // would say 9.0
  TableDxDiag provider(sys::DxDiagSystemInfo{9, 0, std::string("C")});
  sys::SetDxDiagProvider(&provider);
  const Detected d = Detect();
  EXPECT_EQ(d.packed, 0x00090003u);
  EXPECT_EQ(d.text, "9.0c");
}

TEST(DirectXVersion, IncompleteProviderAnswersLeaveItToTheFiles) {
  for (const sys::DxDiagSystemInfo& partial : {sys::DxDiagSystemInfo{9, 0, std::string()},
                                              sys::DxDiagSystemInfo{9, 0, std::nullopt},
                                              sys::DxDiagSystemInfo{std::nullopt, 0, std::string("c")}}) {
    WinePrefix prefix;
    prefix.AddSystemFile("ddraw.dll", PackVersion(4, 7, 0, 700));
    TableDxDiag provider(partial);
    sys::SetDxDiagProvider(&provider);
    const Detected d = Detect();
    EXPECT_EQ(d.text, "7.0");
    EXPECT_EQ(d.packed, 0x00070000u);
  }
}

TEST(DirectXVersion, FileRulesLastMatchDecides) {
  struct Case {
    const char* what;
    std::map<std::string, uint64_t> files;
    const char* expected;
    uint32_t packed;
  };
  const Case cases[] = {
      {"7.0a from ddraw and dinput", {{"ddraw.dll", PackVersion(4, 7, 0, 700)}, {"dinput.dll", PackVersion(4, 7, 0, 716)}}, "7.0a", 0x00070001},
      {"one build short of a rule", {{"ddraw.dll", PackVersion(4, 7, 0, 699)}}, "6.1", 0x00060100},
      {"major part 6 never meets rule 11", {{"ddraw.dll", PackVersion(6, 0, 0, 0)}}, "7.0", 0x00070000},
      {"major part 5 meets rule 11 by its own minimum", {{"ddraw.dll", PackVersion(5, 1, 2258, 400)}}, "8.0", 0x00080000},
      {"major part 5 below that minimum", {{"ddraw.dll", PackVersion(5, 1, 2258, 399)}}, "7.0", 0x00070000},
      {"8.1a", {{"d3d8.dll", PackVersion(5, 1, 2600, 901)}}, "8.1a", 0x00080101},
      {"8.1b from mpg2splt.ax", {{"d3d8.dll", PackVersion(4, 8, 1, 901)}, {"mpg2splt.ax", PackVersion(6, 3, 1, 885)}}, "8.1b", 0x00080102},
      {"8.2 from dpnet", {{"dpnet.dll", PackVersion(4, 9, 0, 134)}}, "8.2", 0x00080200},
      {"d3d9 alone gives 9.0 as the last rule", {{"d3d9.dll", PackVersion(0, 0, 0, 1)}}, "9.0", 0x00090000},
      {"d3d9 wins over later-looking files", {{"d3d9.dll", PackVersion(1, 0, 0, 0)}, {"dpnet.dll", PackVersion(5, 2, 3677, 134)}}, "9.0", 0x00090000},
      {"1.0", {{"ddraw.dll", PackVersion(4, 2, 0, 95)}}, "1.0", 0x00010000},
  };
  // A fresh prefix for each case, so no case sees another case's files.
  for (const Case& c : cases) {
    WinePrefix prefix;
    for (const auto& [name, version] : c.files) prefix.AddSystemFile(name, version);
    const Detected d = Detect();
    EXPECT_EQ(d.text, c.expected) << c.what;
    EXPECT_EQ(d.packed, c.packed) << c.what;
  }
}

TEST(DirectXVersion, FilesWithoutReadableVersionsMatchNothing) {
  WinePrefix prefix;
  prefix.AddPlainFile("d3d9.dll");                      // not a PE file
  prefix.AddSystemFile("dpnet.dll", std::nullopt);      // version resource without fixed information
  prefix.AddSystemFile("ddraw.dll", PackVersion(4, 6, 0, 318));
  EXPECT_EQ(Detect().text, "6.0");
  uint32_t major = 1, minor = 1;
  char letter = 'x';
  std::filesystem::remove_all(prefix.path() / "drive_c");
  EXPECT_TRUE(ProbeDirectXFiles(major, minor, letter));
  EXPECT_EQ(major, 0u);
  EXPECT_EQ(minor, 0u);
  EXPECT_EQ(letter, ' ');
  const Detected none = Detect();
  EXPECT_EQ(none.packed, 0u);
  EXPECT_EQ(none.text, "0.0");
}

// Null outputs are accepted, and a size of zero leaves the buffer untouched. With a buffer of six
// bytes, the text for 65535.65535 is cut to five characters plus its terminator.
TEST(DirectXVersion, OutputsAreOptionalAndTheTextIsCut) {
  TableDxDiag provider(sys::DxDiagSystemInfo{65535, 65535, std::string("z")});
  sys::SetDxDiagProvider(&provider);
  DetectDirectXVersion(nullptr, nullptr, 0);
  char text[6] = "xxxxx";
  DetectDirectXVersion(nullptr, text, 0);
  EXPECT_STREQ(text, "xxxxx");
  DetectDirectXVersion(nullptr, text, sizeof text);
  EXPECT_STREQ(text, "65535");
  // No WinePrefix is in scope here to clear the provider, so the test clears it itself.
  sys::SetDxDiagProvider(nullptr);
}

}  // namespace
}  // namespace mv
