#pragma once
// Helpers shared by the tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ContainerReader.h"
#include "sys/MessageService.h"
#include "sys/WidePath.h"
#include "text/TextId.h"

namespace mv::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to name (folders created as needed) and returns the full path.
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// Records every message instead of showing it, answering with a chosen button.
class CapturedMessages final : public sys::MessageService {
 public:
  CapturedMessages() { sys::SetMessageService(this); }
  ~CapturedMessages() override { sys::SetMessageService(nullptr); }
  sys::MessageAnswer Show(const std::string& text, sys::MessageButtons buttons, sys::MessageIcon icon,
                          const std::string& title) override;

  struct Message {
    std::string text;
    sys::MessageButtons buttons;
    std::string title;
  };
  std::vector<Message> messages;
  sys::MessageAnswer answer = sys::MessageAnswer::Ok;
};

// Sets an environment variable (nullptr: unsets it) and restores the old state at the end.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_;
};

// Resets the process-wide state the analysis uses (settings, texts, codec tables).
void ResetGlobalState();

// Sets the language text of that name for a test.
void SetLangText(TextId id, std::string text);
// The text n places after id, for the texts that follow a named one in turn (the larger units
// after kBytesUnit, the other export names after kVideoCodecsExportFileName).
constexpr TextId TextAfter(TextId id, int n) { return static_cast<TextId>(static_cast<int>(id) + n); }

sys::WidePath Wide(const std::filesystem::path& p);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& p);
std::string ReadFileText(const std::filesystem::path& p);  // empty when the file cannot be read
std::filesystem::path FixturePath(const std::string& name);
// A file of the shared public samples, or an empty path when that folder is not there.
std::filesystem::path PublicSample(const std::string& name);

// Runs reader on the file into info (not cleared first); returns how the reader ended.
ReadFailure Read(ContainerReader reader, const std::filesystem::path& path, MovieInfo& info);

// Little-endian byte builder for hand-made headers.
class Bytes {
 public:
  Bytes& u8(uint32_t v);
  Bytes& u16(uint32_t v);
  Bytes& u32(uint32_t v);
  Bytes& u16be(uint32_t v);
  Bytes& u32be(uint32_t v);
  Bytes& u64(uint64_t v);
  Bytes& text(const std::string& s);  // the characters, no terminator
  Bytes& zeros(size_t n);
  Bytes& append(const std::vector<uint8_t>& other);
  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& data() const { return data_; }
  operator const std::vector<uint8_t>&() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

}  // namespace mv::test
