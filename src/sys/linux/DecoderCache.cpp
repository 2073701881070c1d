#include "sys/linux/DecoderCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "sys/TextLines.h"

namespace mv::sys {
namespace {

constexpr char kField = '\t';
// A kept file larger than this is not ours (or damaged): it is started afresh.
constexpr std::uintmax_t kMostCacheBytes = 4 << 20;

// Modification time of a folder, "-" when it does not exist.
std::string FolderTime(const std::string& folder) {
  struct stat s {};
  if (folder.empty() || ::stat(folder.c_str(), &s) != 0) return "-";
  return std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Each folder of a colon-separated list, with its time.
void AddFolders(std::string& stamp, const std::string& list) {
  std::stringstream folders(list);
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty()) stamp += " " + folder + "=" + FolderTime(folder);
}

bool Clean(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

std::string Line(CodeKind kind, uint32_t code, const std::optional<Coding>& coding) {
  std::ostringstream line;
  line << char(kind) << kField << std::hex << code << kField << (coding ? 1 : 0);
  if (coding) {
    line << kField << (coding->raw ? 1 : 0) << kField << coding->name;
    for (const auto& [element, file] : coding->decoders) line << kField << element << kField << file;
  }
  return line.str();
}

// One kept answer; false for a line that is not one.
bool ParseLine(const std::string& line, char& kind, uint32_t& code, std::optional<Coding>& coding) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, kField);) fields.push_back(field);
  if (fields.size() < 3 || fields[0].size() != 1 || (fields[0][0] != 'V' && fields[0][0] != 'A')) return false;
  kind = fields[0][0];
  char* end = nullptr;
  const unsigned long value = std::strtoul(fields[1].c_str(), &end, 16);
  if (fields[1].empty() || *end != '\0' || value > UINT32_MAX) return false;
  code = static_cast<uint32_t>(value);
  if (fields[2] == "0") {
    coding.reset();
    return fields.size() == 3;
  }
  if (fields[2] != "1" || fields.size() < 5 || fields.size() % 2 == 0) return false;
  coding = Coding{fields[3] == "1", fields[4], {}};
  for (size_t i = 5; i + 1 < fields.size(); i += 2) coding->decoders.emplace_back(fields[i], fields[i + 1]);
  return true;
}

}  // namespace

std::string InstalledPluginsStamp() {
  std::string stamp = "gstreamer " MORVELIN_GST_VERSION;
  // The folders GStreamer looks in: the system's (or those the environment names instead), the
  // user's, and those the environment adds.
  const std::string system = Environment("GST_PLUGIN_SYSTEM_PATH_1_0") + Environment("GST_PLUGIN_SYSTEM_PATH");
  AddFolders(stamp, system.empty() ? std::string(MORVELIN_GST_PLUGINS_DIR) : system);
  const std::string dataHome = Environment("XDG_DATA_HOME");
  AddFolders(stamp, (dataHome.empty() ? Environment("HOME") + "/.local/share" : dataHome) + "/gstreamer-1.0/plugins");
  AddFolders(stamp, Environment("GST_PLUGIN_PATH_1_0") + ":" + Environment("GST_PLUGIN_PATH"));
  stamp += " ranks=" + Environment("GST_PLUGIN_FEATURE_RANK");
  for (char& c : stamp)
    if (c == '\n' || c == '\t') c = ' ';
  return stamp;
}

DecoderCache::DecoderCache(std::string path, std::string stamp) : path_(std::move(path)), stamp_(std::move(stamp)) {}

void DecoderCache::Load() {
  loaded_ = true;
  std::error_code ec;
  if (path_.empty() || std::filesystem::file_size(path_, ec) > kMostCacheBytes || ec) return;
  // Read in one call (it is read at every start): the answers count only under the stamp they were
  // kept for.
  bool first = true;
  char kind = 0;
  uint32_t code = 0;
  std::optional<Coding> coding;
  ReadTextLines(FromNative(path_), [&](std::string_view line) {
    if (std::exchange(first, false))
      stampWritten_ = line == stamp_;
    else if (stampWritten_ && ParseLine(std::string(line), kind, code, coding))
      kept_[{kind, code}] = coding;
  }, nullptr);
}

std::optional<std::optional<Coding>> DecoderCache::Find(CodeKind kind, uint32_t code) {
  const std::lock_guard lock(mutex_);
  if (!loaded_) Load();
  const auto found = kept_.find({char(kind), code});
  if (found == kept_.end()) return std::nullopt;
  return found->second;
}

void DecoderCache::Keep(CodeKind kind, uint32_t code, const std::optional<Coding>& coding) {
  const std::lock_guard lock(mutex_);
  if (!loaded_) Load();
  kept_[{char(kind), code}] = coding;
  if (path_.empty() || (coding && (!Clean(coding->name) || !std::all_of(coding->decoders.begin(), coding->decoders.end(), [](const auto& d) {
                                    return Clean(d.first) && Clean(d.second);
                                  }))))
    return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // Appended a line at a time: another run appending at once adds its own whole lines.
  std::ofstream out(path_, stampWritten_ ? std::ios::app : std::ios::trunc);
  if (!stampWritten_) out << stamp_ << '\n';
  out << Line(kind, code, coding) << '\n';
  stampWritten_ = out.good();
}

}  // namespace mv::sys
