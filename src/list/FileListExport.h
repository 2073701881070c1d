#pragma once
// The file list written as semicolon-separated text for spreadsheets, in one of two layouts: what
// the list's columns show (ChExpCol on), or 43 fixed fields of every record (off). Lines end in CR LF.
#include <string>

#include "sys/WidePath.h"
#include "text/TextId.h"
#include "list/FileList.h"

namespace mv {

// The export's first line, and one row's line, in the given layout.
std::string ExportHeaderLine(bool columnLayout);
std::string ExportRowLine(const FileRow& row, bool columnLayout);

// The whole export, header line first, rows in the list's present order.
std::string FileListExportText(const FileList& list, bool columnLayout);

// Writes the export in the layout ChExpCol chooses now to path, creating or truncating it. False when
// the file cannot be opened or written.
bool ExportFileList(const FileList& list, const sys::WidePath& path);

// Writes text to path, creating or truncating it. False when the file cannot be opened, written or
// closed, with the system's reason in *reason when given.
bool WriteExportFile(const sys::WidePath& path, const std::string& text, std::string* reason = nullptr);

// What the window's export buttons do: writes text to path, and when that fails tells the user so
// (language text 19 with the file and the reason) unless silent mode is on. False on failure.
bool SaveExport(const sys::WidePath& path, const std::string& text);

// The export's default file name, language text 113 (or another export's text), reduced to a plain
// name (a path in the language file does not choose where the export goes); empty when nothing
// usable is left.
std::string DefaultExportFileName(TextId langText = TextId::kListExportFileName);

}  // namespace mv
