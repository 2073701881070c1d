#pragma once
// What the decoder table found for each code, kept in a file between runs, so that a run whose files
// the program reads itself never needs to load GStreamer: loading it (its libraries and its plugin
// registry) costs more than analysing a few hundred files. The file is valid only for the plugins it
// was made from: its first line is a stamp of GStreamer's version, its plugin folders (as their
// modification times: installing, removing or upgrading a plugin changes them) and the environment
// that chooses plugins and their ranks; a file with another stamp is started afresh. Nothing here
// loads GStreamer: the stamp is made from the version the program was built against and the folders.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sys/linux/StampedLines.h"

namespace mv::sys {

// What one code stands for: its coding's name and every decoder that takes it, highest rank first.
struct Coding {
  bool raw = false;
  std::string name;
  std::vector<std::pair<std::string, std::string>> decoders;  // element, plugin file
};

enum class CodeKind : char { Video = 'V', Audio = 'A' };

class DecoderCache {
 public:
  // path empty: nothing is kept between runs.
  DecoderCache(std::string path, std::string stamp);

  // The answer kept for the code: nullopt when none is; a kept "no decoder" is an empty optional.
  std::optional<std::optional<Coding>> Find(CodeKind kind, uint32_t code);
  void Keep(CodeKind kind, uint32_t code, const std::optional<Coding>& coding);

 private:
  void Load();

  StampedLines file_;
  std::mutex mutex_;
  bool loaded_ = false;
  std::map<std::pair<char, uint32_t>, std::optional<Coding>> kept_;
};

// The stamp of the installed plugins as this process sees them. Upgrading GStreamer's own library
// changes its core plugins' folder, so the version built against stands for the one installed.
std::string InstalledPluginsStamp();

}  // namespace mv::sys
