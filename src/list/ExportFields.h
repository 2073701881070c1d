#pragma once
// The 43 fields of the export's full layout, in order: their English names, how each is written and
// where its value comes from. The semicolon-separated export and the JSON output both walk this table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list/FileRow.h"

namespace mv {

enum class ExportFieldKind {
  Text,        // written as it is
  QuotedText,  // in double quotes in the semicolon-separated export
  Number,      // an integer field of the record (the semicolon-separated export prints 32 bits signed)
  Size,        // the file's whole size, which may pass 2^31: printed as it is
  FormatTag,   // a WAVE format tag: four hexadecimal digits in the semicolon-separated export
  FrameRate,   // frames per second x 1000: written with three decimals
  Flag,        // "DRM" or nothing in the semicolon-separated export, true or false in JSON
};

struct ExportValue {
  std::string_view text;  // Text and QuotedText
  int64_t number = 0;     // the other kinds: a field's value, signed or unsigned as the record holds it
  bool known = true;      // false: the file has no such value (an absent stream, an empty text, a zero measure)
};

struct ExportField {
  std::string name;  // the English title of the field, as the English language file's header line has it
  ExportFieldKind kind;
  ExportValue (*value)(const FileRow& row, size_t audioSlot);
  size_t audioSlot = 0;  // the audio stream slot the field belongs to

  ExportValue Of(const FileRow& row) const { return value(row, audioSlot); }
};

// The full layout's fields in their order.
const std::vector<ExportField>& FullExportFields();

}  // namespace mv
