#include "list/FileRowJson.h"

#include "list/ExportFields.h"
#include "list/JsonText.h"
#include "list/StreamFacts.h"
#include "list/StreamListJson.h"

namespace mv {
namespace {

std::string JsonValue(const ExportField& field, const ExportValue& value) {
  if (!value.known) return "null";
  switch (field.kind) {
    case ExportFieldKind::Text:
    case ExportFieldKind::QuotedText: return JsonString(value.text);
    case ExportFieldKind::Number:
    case ExportFieldKind::Size:
    case ExportFieldKind::FormatTag: return std::to_string(value.number);
    case ExportFieldKind::FrameRate: return ThousandthsText(static_cast<uint64_t>(value.number));  // known: above 0
    case ExportFieldKind::Flag: return value.number ? "true" : "false";
  }
  return "null";
}

}  // namespace

std::string FileRowJson(const FileRow& row) {
  std::string object = "{";
  for (const ExportField& field : FullExportFields()) {
    if (object.size() > 1) object += ',';
    object += JsonString(field.name) + ':' + JsonValue(field, field.Of(row));
  }
  // After the export's fields, in their order, what the export has no column for: the milliseconds
  // a reader knew beside the whole seconds of "Duration (s)", then every stream, chapter and tag.
  const uint64_t milli = row.record->durationMilli;
  object += ',' + JsonString("Duration (ms)") + ':' + (milli != 0 ? std::to_string(milli) : std::string("null"));
  return object + StreamListJsonMembers(row.streams.get()) + '}';
}

std::string FailureJson(std::string_view path, std::string_view reason) {
  return "{" + JsonString("File") + ':' + JsonString(path) + ',' + JsonString("Error") + ':' + JsonString(reason) + '}';
}

}  // namespace mv
