/*
 * DetectDirectXVersion first asks the diagnostics provider. If that answer lacks any of major,
 * minor or letter, ProbeDirectXFiles starts again from 0, 0, ' ', so a partial answer is dropped.
 * The probe then walks kRules over files in the system folder, and each matching rule overwrites
 * the result, so the last match decides. The letter is then lower-cased, and the result is packed
 * into a number and written out as text.
 */
#include "inventory/DirectXVersion.h"

#include <array>
#include <cstdio>

#include "sys/DxDiag.h"
#include "sys/SystemFolder.h"
#include "sys/VersionResource.h"

namespace mv {
namespace {

// How a rule's minimum version applies to a file.
enum class Match {
  AtLeast,         // the file's version is at least the minimum
  AtLeastByFirst,  // major part 4: at least minimum; 5: at least minimumFor5; any other: never
  AnyVersion,      // the file's version can be read
};

// major, minor and letter are the release reported when the rule matches; ' ' stands for no
// letter.
struct Rule {
  const char* file;
  Match match;
  uint64_t minimum;
  // This is read only by AtLeastByFirst.
  uint64_t minimumFor5;
  uint32_t major;
  uint32_t minor;
  char letter;
};

// Known file versions of the DirectX releases, oldest first: a later matching rule wins.
constexpr std::array<Rule, 16> kRules = {{
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 2, 0, 95), 0, 1, 0, ' '},
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 3, 0, 1096), 0, 2, 0, ' '},
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 4, 0, 68), 0, 3, 0, ' '},
    {"d3drg8x.dll", Match::AtLeast, PackVersion(4, 4, 0, 70), 0, 3, 0, 'a'},
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 5, 0, 155), 0, 5, 0, ' '},
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 6, 0, 318), 0, 6, 0, ' '},
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 6, 0, 436), 0, 6, 1, ' '},
    {"dplayx.dll", Match::AtLeast, PackVersion(4, 6, 3, 518), 0, 6, 1, 'a'},
    {"ddraw.dll", Match::AtLeast, PackVersion(4, 7, 0, 700), 0, 7, 0, ' '},
    {"dinput.dll", Match::AtLeast, PackVersion(4, 7, 0, 716), 0, 7, 0, 'a'},
    {"ddraw.dll", Match::AtLeastByFirst, PackVersion(4, 8, 0, 400), PackVersion(5, 1, 2258, 400), 8, 0, ' '},
    {"d3d8.dll", Match::AtLeastByFirst, PackVersion(4, 8, 1, 881), PackVersion(5, 1, 2600, 881), 8, 1, ' '},
    {"d3d8.dll", Match::AtLeastByFirst, PackVersion(4, 8, 1, 901), PackVersion(5, 1, 2600, 901), 8, 1, 'a'},
    {"mpg2splt.ax", Match::AtLeast, PackVersion(6, 3, 1, 885), 0, 8, 1, 'b'},
    {"dpnet.dll", Match::AtLeastByFirst, PackVersion(4, 9, 0, 134), PackVersion(5, 2, 3677, 134), 8, 2, ' '},
    {"d3d9.dll", Match::AnyVersion, 0, 0, 9, 0, ' '},
}};

bool Matches(const Rule& rule, uint64_t version) {
  switch (rule.match) {
    case Match::AtLeast:
      return CompareVersion64(version, rule.minimum) >= 0;
    case Match::AtLeastByFirst:
      // The shift leaves the first part a of a.b.c.d. For d3d8.dll 5.1.2600.901, the part is 5, so
      // both minimumFor5 rules for d3d8.dll match; the later one wins and gives 8.1a.
      switch (version >> 48) {
        case 4: return CompareVersion64(version, rule.minimum) >= 0;
        case 5: return CompareVersion64(version, rule.minimumFor5) >= 0;
        default: return false;
      }
    case Match::AnyVersion:
      return true;
  }
  // This is reached only for a match value outside the enum.
  return false;
}

// It uses plain ASCII, independent of locale.
char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Because the parts are packed with a in the highest bits, comparing the integers orders the
// versions part by part.
int CompareVersion64(uint64_t a, uint64_t b) { return a > b ? 1 : a < b ? -1 : 0; }

std::optional<uint64_t> ReadFixedFileVersion(const std::string& path) {
  const auto resource = sys::ReadFileVersionResource(sys::FromNative(path));
  if (!resource) return std::nullopt;
  return resource->fileVersion;
}

bool ReadDxDiagVersion(uint32_t& major, uint32_t& minor, char& letter) {
  sys::DxDiagProvider* provider = sys::CurrentDxDiagProvider();
  if (!provider) return false;
  const auto info = provider->SystemInfo();
  if (!info) return false;
  if (info->major) major = *info->major;
  if (info->minor) minor = *info->minor;
  // An empty letter string counts as no letter.
  const bool hasLetter = info->letter && !info->letter->empty();
  if (hasLetter) letter = info->letter->front();
  // False even when some outputs were already set; the caller then probes the files.
  return info->major && info->minor && hasLetter;
}

bool ProbeDirectXFiles(uint32_t& major, uint32_t& minor, char& letter) {
  major = 0;
  minor = 0;
  letter = ' ';
  const auto folder = sys::WindowsSystemFolder();
  // With no system folder there is nothing to probe, and the result stays 0.0.
  if (!folder) return true;
  for (const Rule& rule : kRules) {
    const auto version = ReadFixedFileVersion(*folder + "/" + rule.file);
    if (version && Matches(rule, *version)) {
      major = rule.major;
      minor = rule.minor;
      letter = rule.letter;
    }
  }
  return true;
}

void DetectDirectXVersion(uint32_t* packed, char* text, size_t textSize) {
  if (packed) *packed = 0;
  if (text && textSize > 0) *text = '\0';
  uint32_t major = 0;
  uint32_t minor = 0;
  char letter = ' ';
  // The letter from either source may be upper case.
  if (!ReadDxDiagVersion(major, minor, letter)) ProbeDirectXFiles(major, minor, letter);
  letter = ToLowerAscii(letter);

  if (packed) {
    *packed = (major << 16) + (minor << 8);
    if (letter >= 'a' && letter <= 'z') *packed += static_cast<uint32_t>(letter - 'a' + 1);
  }
  if (text && textSize > 0) {
    // snprintf cuts the text to fit textSize.
    if (letter == ' ')
      std::snprintf(text, textSize, "%u.%u", major, minor);
    else
      std::snprintf(text, textSize, "%u.%u%c", major, minor, letter);
  }
}

}  // namespace mv
