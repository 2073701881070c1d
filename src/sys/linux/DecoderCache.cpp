/*
 * Keeps decoder answers between runs in a line file guarded by a stamp. InstalledPluginsStamp
 * builds that stamp from the GStreamer version built against, the modification times of the plugin
 * folders and the ranking environment. DecoderCache reads the file and appends tab-separated lines
 * through StampedLines. Each line holds a kind letter, the code in hexadecimal, and 0 for no
 * decoder, or 1 followed by the raw flag, the coding name and element/file pairs. The first Find
 * or Keep loads the file under the mutex.
 */
#include "sys/linux/DecoderCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace mv::sys {
namespace {

constexpr char kField = '\t';

// Modification time of a folder, "-" when it does not exist.
std::string FolderTime(const std::string& folder) {
  struct stat s {};
  if (folder.empty() || ::stat(folder.c_str(), &s) != 0) return "-";
  // Seconds and nanoseconds are both stamped, so a change within the same second still alters the
  // stamp.
  return std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Each folder of a colon-separated list, with its time.
void AddFolders(std::string& stamp, const std::string& list) {
  std::stringstream folders(list);
  // Empty entries, as from leading, trailing or doubled colons, are skipped.
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty()) stamp += " " + folder + "=" + FolderTime(folder);
}

std::string Line(CodeKind kind, uint32_t code, const std::optional<Coding>& coding) {
  std::ostringstream line;
  // A video code 0x31637661 with no decoder gives "V", "31637661" and "0" separated by tabs.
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
  // Fewer than three fields, or a kind other than V or A, marks a line that is not an answer; it
  // is ignored.
  if (fields.size() < 3 || fields[0].size() != 1 || (fields[0][0] != 'V' && fields[0][0] != 'A')) return false;
  kind = fields[0][0];
  char* end = nullptr;
  const unsigned long value = std::strtoul(fields[1].c_str(), &end, 16);
  // An empty code, a code with non-hexadecimal characters, or one wider than 32 bits rejects the
  // line.
  if (fields[1].empty() || *end != '\0' || value > UINT32_MAX) return false;
  code = static_cast<uint32_t>(value);
  if (fields[2] == "0") {
    coding.reset();
    // A "no decoder" line must have exactly three fields.
    return fields.size() == 3;
  }
  // A coding line needs the raw flag and the name, then whole element/file pairs, so its field
  // count is odd and at least 5; seven fields hold one decoder.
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
  // When neither variable is set, the plugin folder of the build is stamped instead.
  AddFolders(stamp, system.empty() ? std::string(MORVELIN_GST_PLUGINS_DIR) : system);
  const std::string dataHome = Environment("XDG_DATA_HOME");
  // An unset or empty XDG_DATA_HOME falls back to $HOME/.local/share.
  AddFolders(stamp, (dataHome.empty() ? Environment("HOME") + "/.local/share" : dataHome) + "/gstreamer-1.0/plugins");
  AddFolders(stamp, Environment("GST_PLUGIN_PATH_1_0") + ":" + Environment("GST_PLUGIN_PATH"));
  stamp += " ranks=" + Environment("GST_PLUGIN_FEATURE_RANK");
  // Newlines and tabs become spaces so that the stamp stays one line and one field.
  for (char& c : stamp)
    if (c == '\n' || c == '\t') c = ' ';
  return stamp;
}

DecoderCache::DecoderCache(std::string path, std::string stamp) : file_(std::move(path), std::move(stamp)) {}

void DecoderCache::Load() {
  // Set before reading, so a missing or rejected file is not read again on the next call.
  loaded_ = true;
  char kind = 0;
  uint32_t code = 0;
  std::optional<Coding> coding;
  file_.Load([&](std::string_view line) {
    // A line that fails to parse is skipped; a later line for the same kind and code overwrites an
    // earlier one.
    if (ParseLine(std::string(line), kind, code, coding)) kept_[{kind, code}] = coding;
  });
}

// The outer optional tells whether an answer is known; the inner one is that answer, which may be
// "no decoder".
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
  // The answer always stays in memory for this run, but it is appended to the file only when
  // FitsField accepts its name and every element and file.
  if (coding && (!FitsField(coding->name) || !std::all_of(coding->decoders.begin(), coding->decoders.end(), [](const auto& d) {
                   return FitsField(d.first) && FitsField(d.second);
                 })))
    return;
  file_.Append(Line(kind, code, coding));
}

}  // namespace mv::sys
