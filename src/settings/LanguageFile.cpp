/*
 * Splits a language file's contents into pieces of at most 499 characters, each ending at a line
 * feed, and feeds them to EntryNumbering. EntryNumbering tracks the current section and stores
 * each entry in the next slot of the texts or column-name table. ReadLanguageFile tries the chosen
 * language's file, then its base language, then English, and stops at the first that opens; a file
 * that opens but holds nothing still counts as read.
 */
#include "settings/LanguageFile.h"

#include "settings/LocaleLanguage.h"

#include <algorithm>

#include "sys/File.h"

namespace mv {
namespace {

constexpr size_t kPieceLength = 499;  // what one read takes at most
// Far larger than any language file; what lies beyond is not read.
constexpr uint64_t kMaxFileSize = 4u << 20;

struct Section {
  const char* header;
  int first;  // first language text index; -1 for the column names
  int slots;
};

// Text indexes: error strings take 0..29, other strings 30..59, MainForm 60..129 and OptionsForm
// 130..149, which exactly fills the 150 texts.
constexpr Section kSections[] = {
    {"<Error strings>", 0, 30},
    {"<Other strings>", 30, 30},
    {"<MainForm>", 60, 70},
    {"<OptionsForm>", 130, 20},
    {"<Column name>", -1, kColumnNameCount},
};

class EntryNumbering {
 public:
  explicit EntryNumbering(const LanguageTables& tables) : tables_(tables) {}

  void Line(std::string_view piece) {
    piece = piece.substr(0, piece.find('\0'));  // a line is a C string: it ends at a NUL
    if (piece.empty()) return;
    // Example: "Abc\n" becomes "Abc", while a 499-character piece with no line feed loses its last
    // real character.
    piece.remove_suffix(1);  // the line feed, or the last character when there is none
    if (piece.empty() || piece.front() == ';') return;
    for (const Section& s : kSections) {
      if (piece == s.header) {
        section_ = &s;
        next_ = 0;
        return;
      }
    }
    if (!section_) return;
    // next_ keeps counting past the slots, so later entries of the same section stay dropped until
    // another header resets it.
    if (next_ < section_->slots) {
      std::string& slot = section_->first < 0 ? tables_.columnNames[static_cast<size_t>(next_)]
                                              : tables_.texts[static_cast<size_t>(section_->first + next_)];
      slot.assign(piece);
    }
    ++next_;
  }

 private:
  const LanguageTables& tables_;
  const Section* section_ = nullptr;
  int next_ = 0;
};

bool ReadOne(const std::string& path, const LanguageTables& tables) {
  if (path.empty()) return false;
  sys::File file;
  if (!file.Open(sys::FromNative(path), nullptr)) return false;
  // The size is capped at 4 MiB, and the resize then trims the string to what Read actually
  // returned.
  std::string contents(static_cast<size_t>(std::min<uint64_t>(file.Size(), kMaxFileSize)), '\0');
  contents.resize(file.Read(contents.data(), contents.size()));
  ReadLanguageText(contents, tables);
  return true;
}

}  // namespace

void ReadLanguageText(std::string_view contents, const LanguageTables& tables) {
  EntryNumbering numbering(tables);
  std::string piece;
  size_t i = 0;
  while (i < contents.size()) {
    piece.clear();
    while (i < contents.size() && piece.size() < kPieceLength) {
      const char c = contents[i++];
      // Only the CR of a CR LF pair is skipped; a lone CR stays part of the line.
      if (c == '\r' && i < contents.size() && contents[i] == '\n') continue;
      piece += c;
      if (c == '\n') break;
    }
    numbering.Line(piece);
  }
}

std::string LanguageFilePath(const std::string& programFolder, const std::string& languageName) {
  if (languageName.empty() || languageName == "." || languageName == ".." ||
      languageName.find('/') != std::string::npos)
    return {};
  return programFolder + "/lang/" + languageName + ".txt";
}

bool ReadLanguageFile(const std::string& programFolder, const std::string& languageName, const LanguageTables& tables) {
  return ReadOne(LanguageFilePath(programFolder, languageName), tables) ||
         ReadOne(LanguageFilePath(programFolder, BaseLanguageName(languageName)), tables) ||
         ReadOne(LanguageFilePath(programFolder, "English"), tables);
}

}  // namespace mv
