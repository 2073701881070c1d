/*
 * Builds the text of a list export: a header line, then one line per row, each ended by CR LF. The
 * full layout writes every record field in a fixed order; the column layout writes the caption and
 * then only the columns whose slot is not negative. WriteExportFile puts the text into a file and
 * returns the system's reason on failure. SaveExport also shows that reason in a message box
 * unless silent mode is set, while ExportFileList only returns the result.
 */
#include "ui/FileListExport.h"

#include <cerrno>
#include <cstdio>

#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/TextFormat.h"
#include "sys/File.h"
#include "sys/MessageService.h"
#include "ui/ColumnCatalogue.h"
#include "ui/ColumnCells.h"
#include "ui/CsvField.h"

namespace mv {
namespace {

constexpr char kLineEnd[] = "\r\n";

// Appends fields separated by ";" as the full layout writes them.
class FieldLine {
 public:
  FieldLine& Text(std::string_view text, bool quoted = false) { return Add(CsvField(text, quoted)); }
  // A fixed-size record field is read only up to its first NUL.
  template <size_t N>
  FieldLine& Text(const char (&field)[N], bool quoted = false) { return Text(GetText(field), quoted); }
  // The cast makes values above 2^31 - 1 print negative, as %d would; 0xFFFFFFFF prints -1.
  FieldLine& Number(uint32_t value) { return Add(std::to_string(static_cast<int32_t>(value))); }  // %d
  FieldLine& Count(uint64_t value) { return Add(std::to_string(value)); }  // a size that may pass 2^31
  FieldLine& Tag(uint16_t tag) {  // %04x
    char text[8];
    std::snprintf(text, sizeof text, "%04x", tag);
    return Add(text);
  }
  // Splits thousandths into whole and fraction: 29970 gives 29.970 and 25000 gives 25.000.
  FieldLine& FrameRate(uint32_t milli) {  // %d.%03d
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", static_cast<int32_t>(milli / 1000), static_cast<int32_t>(milli % 1000));
    return Add(text);
  }
  std::string Line() const { return line_ + kLineEnd; }

 private:
  // The separator goes before every field but the first, so a full line has no trailing semicolon,
  // unlike the column layout.
  FieldLine& Add(const std::string& field) {
    if (!first_) line_ += ';';
    line_ += field;
    first_ = false;
    return *this;
  }
  std::string line_;
  bool first_ = true;
};

// Bytes per second to kilobits per second, truncated: 16000 gives 128.
uint32_t Kbps(uint32_t byteRate) { return byteRate * 8u / 1000u; }

void AudioFields(FieldLine& f, const AudioStreamInfo& a) {
  f.Tag(a.formatTag).Text(a.codecName, true).Text(a.codecUrl).Number(a.supported).Number(a.channels);
  f.Number(a.sampleCount).Number(a.sampleRate).Number(Kbps(a.byteRate)).Number(a.duration).Number(a.size);
}

// The field order here is the full export's layout. Both audio slots are always written, whatever
// audioCount says.
std::string FullLine(const FileRow& row) {
  const MovieInfo& m = *row.record;
  FieldLine f;
  f.Text(row.narrowCaption).Text(m.containerName).Text(m.fileDate).Text(m.infoText);
  f.Count(FileSizeBytes(m)).Number(m.calcSize).Number(m.duration).Number(m.quality).Text(m.drm ? "DRM" : "");
  f.Text(m.videoFourCC).Text(m.videoCodecName, true).Text(m.videoCodecUrl).Text(m.videoDriver);
  f.Number(m.videoSupported).Text(m.aspectRatioText, true).Number(static_cast<uint32_t>(m.width));
  f.Number(static_cast<uint32_t>(m.height)).Number(m.frameCount).FrameRate(m.frameRateMilli);
  f.Number(m.videoDuration).Number(m.videoSize).Number(Kbps(m.videoByteRate)).Number(m.audioCount);
  AudioFields(f, m.audio[0]);
  AudioFields(f, m.audio[1]);
  return f.Line();
}

// Every field of the column layout is followed by a semicolon, the last one too.
std::string ColumnLine(const FileRow& row) {
  // Column 0 always holds the row caption, unquoted; the loop starts at 1 and skips negative
  // slots.
  const auto& slots = ListColumns().columnSlots;
  std::string line = CsvField(row.narrowCaption, false) + ";";
  for (int k = 1; k < kListColumnCount; ++k)
    if (slots[k] >= 0) line += CsvField(GetColData(*row.record, slots[k]), true) + ";";
  return line + kLineEnd;
}

// One name per non-negative slot in slot order. A slot that is no column type gets an empty quoted
// name.
std::string ColumnHeader() {
  std::string line;
  for (int32_t slot : ListColumns().columnSlots)
    if (slot >= 0) line += CsvField(IsColumnType(slot) ? ColumnCatalogue()[static_cast<size_t>(slot)].name : "", true) + ";";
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

// On failure, reason gets the system text for errno as the failing call left it.
bool WriteExportFile(const sys::WidePath& path, const std::string& text, std::string* reason) {
  const auto fail = [&] {
    if (reason) *reason = sys::SystemErrorText(errno);
    return false;
  };
  const std::string name = sys::ToNative(path);
  // An empty native name is reported as a missing file and is never passed to fopen.
  if (name.empty()) {
    errno = ENOENT;
    return fail();
  }
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return fail();
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  // errno is saved before fclose, which may overwrite it, so a failed write reports its own cause.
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

// Keeps the part after the last slash of the language text, so a text holding a path still gives a
// bare name; "a/b.csv" gives "b.csv". "." and ".." give an empty name.
std::string DefaultExportFileName(TextId langText) {
  const std::string& text = LangText(langText);
  const size_t slash = text.find_last_of('/');
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  return name == "." || name == ".." ? std::string() : name;
}

}  // namespace mv
