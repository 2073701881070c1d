#include "list/FileRowJson.h"

#include <cstdio>

#include "list/ExportFields.h"
#include "list/JsonText.h"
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
    case ExportFieldKind::FrameRate: {
      char text[32];
      std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(value.number / 1000),
                    static_cast<long long>(value.number % 1000));
      return text;
    }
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
