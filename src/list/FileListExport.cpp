#include "list/FileListExport.h"

#include <cerrno>
#include <cstdio>

#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/TextFormat.h"
#include "sys/File.h"
#include "sys/MessageService.h"
#include "list/ColumnCatalogue.h"
#include "list/ColumnCells.h"
#include "list/CsvField.h"
#include "list/ExportFields.h"

namespace mv {
namespace {

constexpr char kLineEnd[] = "\r\n";

// One field of the full layout as the semicolon-separated text writes it; 32-bit numbers print signed.
std::string FullLayoutField(const ExportField& field, const FileRow& row) {
  const ExportValue value = field.Of(row);
  const auto number32 = static_cast<int32_t>(static_cast<uint32_t>(value.number));
  char text[32];
  switch (field.kind) {
    case ExportFieldKind::Text: return CsvField(value.text, false);
    case ExportFieldKind::QuotedText: return CsvField(value.text, true);
    case ExportFieldKind::Number: return std::to_string(number32);
    case ExportFieldKind::Size: return std::to_string(value.number);
    case ExportFieldKind::FormatTag: std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value.number)); return text;
    case ExportFieldKind::FrameRate:
      std::snprintf(text, sizeof text, "%d.%03d", static_cast<int32_t>(value.number / 1000), static_cast<int32_t>(value.number % 1000));
      return text;
    case ExportFieldKind::Flag: return value.number ? "DRM" : "";
  }
  return {};
}

std::string FullLine(const FileRow& row) {
  const std::vector<ExportField>& fields = FullExportFields();
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + FullLayoutField(fields[i], row);
  return line + kLineEnd;
}

// The list's columns the column layout writes, one choice for the header and every row: the first
// column always (it holds the captions, whatever its slot says), the others when they are used.
std::vector<int> ExportedColumns() {
  const auto& slots = ListColumns().columnSlots;
  std::vector<int> columns{0};
  for (int k = 1; k < kListColumnCount; ++k)
    if (slots[k] >= 0) columns.push_back(k);
  return columns;
}

// Every field of the column layout is followed by a semicolon, the last one too.
std::string ColumnLine(const FileRow& row) {
  const auto& slots = ListColumns().columnSlots;
  std::string line;
  for (int k : ExportedColumns())
    line += (k == 0 ? CsvField(row.narrowCaption, false)
                    : CsvField(slots[k] >= kFirstStreamColumnType ? StreamCellText(row.streams.get(), slots[k])
                                                                  : GetColData(*row.record, slots[k]),
                               true)) +
            ";";
  return line + kLineEnd;
}

// A column is named by its type; the first without one by the file-name type, whose texts it shows.
std::string ColumnHeader() {
  const auto& slots = ListColumns().columnSlots;
  std::string line;
  for (int k : ExportedColumns()) {
    const int32_t type = k == 0 && !IsColumnType(slots[0]) ? 0 : slots[k];
    line += CsvField(IsColumnType(type) ? ColumnCatalogue()[static_cast<size_t>(type)].name : "", true) + ";";
  }
  return line + kLineEnd;
}

}  // namespace

std::string ExportHeaderLine(bool columnLayout) {
  return columnLayout ? ColumnHeader() : LangText(TextId::kExportHeaderLine) + kLineEnd;
}

std::string ExportRowLine(const FileRow& row, bool columnLayout) {
  return columnLayout ? ColumnLine(row) : FullLine(row);
}

std::string FileListExportText(const FileList& list, bool columnLayout) {
  std::string text = ExportHeaderLine(columnLayout);
  for (int i = 0; i < list.RowCount(); ++i) text += ExportRowLine(list.Row(i), columnLayout);
  return text;
}

bool WriteExportFile(const sys::WidePath& path, const std::string& text, std::string* reason) {
  const auto fail = [&] {
    if (reason) *reason = sys::SystemErrorText(errno);
    return false;
  };
  const std::string name = sys::ToNative(path);
  if (name.empty()) {
    errno = ENOENT;
    return fail();
  }
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return fail();
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  const int writeError = errno;
  // A full disk may only show when the file is closed.
  if (std::fclose(file) != 0 || !written) {
    if (!written) errno = writeError;
    return fail();
  }
  return true;
}

bool SaveExport(const sys::WidePath& path, const std::string& text) {
  std::string reason;
  if (WriteExportFile(path, text, &reason)) return true;
  if (!AppSettings().ChSilent)
    sys::ShowMessage(FormatText(LangText(TextId::kExportNotWritten), {sys::ToNative(path), reason}), sys::MessageButtons::Ok,
                     sys::MessageIcon::Error);
  return false;
}

bool ExportFileList(const FileList& list, const sys::WidePath& path) {
  return WriteExportFile(path, FileListExportText(list, AppSettings().ChExpCol != 0));
}

std::string DefaultExportFileName(TextId langText) {
  const std::string& text = LangText(langText);
  const size_t slash = text.find_last_of('/');
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  return name == "." || name == ".." ? std::string() : name;
}

}  // namespace mv
