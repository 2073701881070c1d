// The name, version and company of an entry from the version resource of its file.
#include <cstdio>

#include "text/TextField.h"
#include "inventory/InventoryGathering.h"
#include "inventory/SystemInfo.h"
#include "settings/LangTexts.h"

namespace mv {
namespace {
constexpr const char* kFallbackTable = "040904E4";  // US English, Windows Latin-1
}  // namespace

void ResetCurrent() {
  CodecInfo& c = CurrentCodec();
  c.id[0] = c.name[0] = c.fileName[0] = c.version[0] = c.company[0] = '\0';
  c.disabled = 0;
}

int ReadVersionInfo(sys::CodecManagers& managers, CodecKind kind) {
  CodecInfo& c = CurrentCodec();
  if (GetText(c.fileName).empty()) return -1;
  const auto resource = managers.ReadVersionResource(std::string(GetText(c.fileName)));
  if (!resource) {
    SetText(c.company, LangText(TextId::kNoPluginVersion));
    return 0;
  }
  std::string table = kFallbackTable;
  if (!resource->translations.empty()) {
    char key[9];
    std::snprintf(key, sizeof key, "%04X%04X", resource->translations.front().language,
                  resource->translations.front().codePage);
    table = key;
  }
  if (!resource->QueryString(table, "FileVersion")) table = kFallbackTable;

  // A video codec's own file names it better than the database. By the kind, not by an id of four
  // characters or fewer: elements have short names too ("tee").
  if (kind == CodecKind::Video) {
    if (const auto description = resource->QueryString(table, "FileDescription")) SetText(c.name, *description);
  }
  if (const auto version = resource->QueryString(table, "FileVersion")) SetText(c.version, *version);
  const auto company = resource->QueryString(table, "CompanyName");
  SetText(c.company, company ? *company : std::string("No company info"));
  return 0;
}

}  // namespace mv
