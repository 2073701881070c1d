#include "settings/SettingsStore.h"

#include <cstring>
#include <optional>
#include <vector>

#include "settings/LanguageFile.h"
#include "settings/Settings.h"

namespace mv {
namespace {

// Every value is read into a buffer of this many bytes; a longer one cannot be read at all.
constexpr size_t kReadBuffer = 256;
// Capacities of the in-memory texts (characters, terminator not counted).
constexpr size_t kLanguageNameCapacity = 19;
constexpr size_t kFontNameCapacity = 99;

class SettingsReader {
 public:
  // stored: read the values as the store keeps them now (see Registry::StoredValue).
  SettingsReader(const sys::Registry& registry, bool stored) : registry_(registry), stored_(stored) {}

  // The data as the narrow interface gives it, when it fits the buffer.
  std::optional<std::vector<uint8_t>> Bytes(const char* name) const {
    const auto value = stored_ ? registry_.StoredValue(kSettingsRoot, kSettingsKey, name)
                               : registry_.QueryValue(kSettingsRoot, kSettingsKey, name);
    if (!value) return std::nullopt;
    std::vector<uint8_t> data = value->data;
    if (data.size() > kReadBuffer) return std::nullopt;
    return data;
  }

  // Text up to its first NUL; the stored type is not checked.
  std::optional<std::string> Text(const char* name, size_t capacity = kReadBuffer - 1) const {
    const auto data = Bytes(name);
    if (!data) return std::nullopt;
    std::string text(data->begin(), data->end());
    text = text.substr(0, text.find('\0'));
    if (text.size() > capacity) return std::nullopt;  // would not fit: the default stays
    return text;
  }

  // Text of any length: a path is read back as it was written.
  std::optional<sys::WidePath> WideText(const char* name) const {
    const auto value = registry_.QueryValue(kSettingsRoot, kSettingsKey, name);
    if (!value) return std::nullopt;
    const std::vector<uint8_t> data = value->WideData();
    sys::WidePath text;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
      if (unit == 0) break;
      text += unit;
    }
    return text;
  }

  // The first four bytes as a signed 32-bit number (missing bytes count as zero).
  std::optional<int32_t> Number(const std::string& name) const {
    const auto data = Bytes(name.c_str());
    if (!data) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < data->size(); ++i) value |= uint32_t((*data)[i]) << (8 * i);
    return static_cast<int32_t>(value);
  }

 private:
  const sys::Registry& registry_;
  bool stored_ = false;
};

template <typename T, typename U>
void Keep(T& target, const std::optional<U>& read) {
  if (read) target = *read;
}

struct Flag {
  const char* name;
  int32_t Settings::*flag;
  bool CheckBoxStates::*box;  // nullptr: the box lives in the Options dialog
};

// In the order they are read.
constexpr Flag kFlags[] = {
    {"ChScanRec", &Settings::ChScanRec, &CheckBoxStates::ChScanRec},
    {"ChSaveHeader", &Settings::ChSaveHeader, &CheckBoxStates::ChSaveHeader},
    {"ChClearList", &Settings::ChClearList, &CheckBoxStates::ChClearList},
    {"ChHidePath", &Settings::ChHidePath, &CheckBoxStates::ChHidePath},
    {"ChSilent", &Settings::ChSilent, &CheckBoxStates::ChSilent},
    {"ChFastScan", &Settings::ChFastScan, &CheckBoxStates::ChFastScan},
    {"ChDisableDMO", &Settings::ChDisableDMO, nullptr},
    {"ChAssocFiles", &Settings::ChAssocFiles, nullptr},
    {"ChAssocDir", &Settings::ChAssocDir, nullptr},
    {"ChExpCol", &Settings::ChExpCol, nullptr},
};

// In the order they are written.
constexpr std::pair<const char*, int32_t Settings::*> kFlagsWritten[] = {
    {"ChScanRec", &Settings::ChScanRec},       {"ChSaveHeader", &Settings::ChSaveHeader},
    {"ChClearList", &Settings::ChClearList},   {"ChSilent", &Settings::ChSilent},
    {"ChHidePath", &Settings::ChHidePath},     {"ChDisableDMO", &Settings::ChDisableDMO},
    {"ChFastScan", &Settings::ChFastScan},     {"ChAssocFiles", &Settings::ChAssocFiles},
    {"ChAssocDir", &Settings::ChAssocDir},     {"ChExpCol", &Settings::ChExpCol},
};

constexpr std::pair<const char*, int32_t WindowBounds::*> kBounds[] = {
    {"WindowLeft", &WindowBounds::left},
    {"WindowTop", &WindowBounds::top},
    {"WindowWidth", &WindowBounds::width},
    {"WindowHeight", &WindowBounds::height},
};

// More threads than this would only wait for the disk.
constexpr int32_t kMaxAnalysisJobs = 1024;

// The offers' two settings as this run read them at its start.
struct AssociationFlags {
  int32_t files = 0;
  int32_t folders = 0;
};
AssociationFlags loadedAssociations;

std::string Indexed(const char* name, size_t k) { return name + std::to_string(k); }

sys::RegValue DwordOf(int32_t value) { return sys::RegValue::Dword(static_cast<uint32_t>(value)); }

}  // namespace

void LoadSettings(const sys::Registry& registry, const std::string& defaultProgramFolder) {
  Settings& settings = AppSettings();
  settings = Settings{};
  settings.programFolder = defaultProgramFolder;
  ListColumns() = ListColumnLayout{};
  MainWindowBounds() = WindowBounds{};
  if (!registry.KeyExists(kSettingsRoot, kSettingsKey)) return;  // the check boxes keep their designed states

  const SettingsReader read(registry, false);
  Keep(settings.programFolder, read.Text(""));
  Keep(settings.lastPath, read.WideText("szInitDir"));
  Keep(settings.languageName, read.Text("szLang", kLanguageNameCapacity));
  Keep(settings.listFontName, read.Text("szFontName", kFontNameCapacity));
  if (const auto jobs = read.Number("Jobs")) settings.analysisJobs = *jobs >= 0 && *jobs <= kMaxAnalysisJobs ? *jobs : 0;
  for (const Flag& f : kFlags) {
    Keep(settings.*f.flag, read.Number(f.name));
    if (f.box) CheckBoxes().*f.box = settings.*f.flag != 0;
  }
  ListColumnLayout& columns = ListColumns();
  for (size_t k = 0; k < kListColumnCount; ++k) {
    if (const auto slot = read.Number(Indexed("colId", k)))
      columns.columnSlots[k] = *slot >= -1 && *slot < kColumnNameCount ? *slot : -1;  // only column types or "none"
    const auto width = read.Number(Indexed("colWidth", k));
    if (width && columns.columnSlots[k] >= 0) columns.storedWidths[k] = *width;
  }
  for (const auto& [name, field] : kBounds) Keep(MainWindowBounds().*field, read.Number(name));
  loadedAssociations = {settings.ChAssocFiles, settings.ChAssocDir};
}

bool SaveSettings(sys::Registry& registry) {
  if (!registry.KeyExists(kSettingsRoot, kSettingsKey)) return false;
  const Settings& settings = AppSettings();
  const auto set = [&](const std::string& name, const sys::RegValue& value) {
    registry.SetValue(kSettingsRoot, kSettingsKey, name, value);  // a single failed write is let go
  };
  set("szInitDir", sys::RegValue::WideString(settings.lastPath));
  set("szLang", sys::RegValue::String(settings.languageName));
  set("szFontName", sys::RegValue::String(settings.listFontName));
  // The offers' two settings may have been changed by another run since this one started ("morvelin
  // /u" withdraws the offers while a window is open): one this run did not change keeps what the
  // store holds now, so the withdrawal stands.
  const SettingsReader stored(registry, true);
  const auto associationFlag = [&](const char* name, int32_t now, int32_t loaded) {
    return now == loaded ? stored.Number(name).value_or(now) : now;
  };
  const int32_t files = associationFlag("ChAssocFiles", settings.ChAssocFiles, loadedAssociations.files);
  const int32_t folders = associationFlag("ChAssocDir", settings.ChAssocDir, loadedAssociations.folders);
  for (const auto& [name, flag] : kFlagsWritten) {
    const int32_t value = flag == &Settings::ChAssocFiles ? files : flag == &Settings::ChAssocDir ? folders : settings.*flag;
    set(name, DwordOf(value));
  }
  set("Jobs", DwordOf(settings.analysisJobs));
  const ListColumnLayout& columns = ListColumns();
  for (size_t k = 0; k < kListColumnCount; ++k) {
    set(Indexed("colId", k), DwordOf(columns.columnSlots[k]));
    set(Indexed("colWidth", k), DwordOf(columns.columnSlots[k] < 0 ? 0 : columns.columnWidths[k]));
  }
  for (const auto& [name, field] : kBounds) set(name, DwordOf(MainWindowBounds().*field));
  return registry.Flush();
}

bool SaveAssociationSettings(sys::Registry& registry) {
  if (!registry.KeyExists(kSettingsRoot, kSettingsKey)) return false;
  registry.SetValue(kSettingsRoot, kSettingsKey, "ChAssocFiles", DwordOf(AppSettings().ChAssocFiles));
  registry.SetValue(kSettingsRoot, kSettingsKey, "ChAssocDir", DwordOf(AppSettings().ChAssocDir));
  return registry.Flush();
}

}  // namespace mv
