/*
 * Independent test helpers: a temporary folder removed with its contents, scoped environment
 * variables, a message sink, resets of the program's global state, file readers, and Bytes. Bytes
 * is a byte writer with chaining calls, little-endian by default and big-endian on request.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "codecdb/CodecDatabase.h"
#include "core/ReadContainerFile.h"
#include "core/DeriveValues.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"

namespace mv::test {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("morvelin-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    // create_directory returns false when the name is already taken, so another random number is
    // tried; other failures throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give back permissions a test may have taken away, so everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Symlinks are not followed, and error codes keep the destructor from throwing; remove_all
    // then deletes what it can reach.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& bytes) const {
  const auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

sys::MessageAnswer CapturedMessages::Show(const std::string& text, sys::MessageButtons buttons,
                                          sys::MessageIcon, const std::string& title) {
  // The icon is ignored, and every message gets the preset answer.
  messages.push_back({text, buttons, title});
  return answer;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  // hadOld_ tells an unset variable apart from an empty one, so the destructor can restore either
  // state exactly.
  hadOld_ = old != nullptr;
  if (old) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

// Returns settings, language texts, the codec database and the aspect label to their starting
// state.
void ResetGlobalState() {
  ResetSettingsForTests();
  for (auto& t : LangTexts()) t.clear();
  ResetCodecDatabaseForTests();
  ResetAspectLabelForTests();
}

// LangTexts is indexed directly by the numeric value of the TextId.
void SetLangText(TextId id, std::string text) { LangTexts()[static_cast<int>(id)] = std::move(text); }

ReadFailure Read(ContainerReader reader, const std::filesystem::path& path, MovieInfo& info) {
  return ReadContainerFile(reader, Wide(path), info).result.failure;
}

sys::WidePath Wide(const std::filesystem::path& p) { return sys::FromNative(p.native()); }

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A missing or unreadable file gives an empty result; MadeMedia's recipe comparison depends on
  // this.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadFileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path FixturePath(const std::string& name) { return std::filesystem::path(MORVELIN_FIXTURES_DIR) / name; }

std::filesystem::path PublicSample(const std::string& name) {
  const auto p = std::filesystem::path(MORVELIN_PUBLIC_SAMPLES_DIR) / name;
  // Returns an empty path when the sample is absent, so callers can test for that.
  return std::filesystem::exists(p) ? p : std::filesystem::path();
}

// u8 keeps only the low byte, and the wider writers are built on it: u32(0x12345678) writes 78 56
// 34 12, while u32be writes 12 34 56 78.
Bytes& Bytes::u8(uint32_t v) { data_.push_back(uint8_t(v)); return *this; }
Bytes& Bytes::u16(uint32_t v) { return u8(v).u8(v >> 8); }
Bytes& Bytes::u32(uint32_t v) { return u16(v).u16(v >> 16); }
Bytes& Bytes::u16be(uint32_t v) { return u8(v >> 8).u8(v); }
Bytes& Bytes::u32be(uint32_t v) { return u16be(v >> 16).u16be(v); }
Bytes& Bytes::u64(uint64_t v) { return u32(uint32_t(v)).u32(uint32_t(v >> 32)); }
Bytes& Bytes::text(const std::string& s) { data_.insert(data_.end(), s.begin(), s.end()); return *this; }
Bytes& Bytes::zeros(size_t n) { data_.insert(data_.end(), n, 0); return *this; }
Bytes& Bytes::append(const std::vector<uint8_t>& other) { data_.insert(data_.end(), other.begin(), other.end()); return *this; }

}  // namespace mv::test
