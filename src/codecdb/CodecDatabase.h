#pragma once
// The codec database: codec names and download links for video FourCCs and WAVE audio format tags,
// read once at start-up from codecs.xml in the program folder. Entry 0 of each table answers every
// code that is not found.
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

struct VIDEOCODEC {
  char code[5];  // the FourCC as text
  char name[50];
  char url[100];
};

struct AUDIOCODEC {
  uint16_t tag;  // WAVE format tag
  char name[50];
  char url[100];
};

// The longest codec line of codecs.xml, without its line end; a longer one is skipped. The extension
// list's line has no limit.
inline constexpr size_t kCodecLineMax = 254;

// Reads programFolder/codecs.xml into the two tables (replacing what they held) and sets
// ExtensionList(). Returns 0, or -1 when the file cannot be opened: then the tables are unchanged.
// Codec lines that cannot be read are skipped; their numbers (from 1) go to *skippedLines when given.
int LoadCodecDatabase(const std::string& programFolder, std::vector<size_t>* skippedLines = nullptr);

const std::vector<VIDEOCODEC>& VideoCodecTable();
const std::vector<AUDIOCODEC>& AudioCodecTable();

// Name and link of the video entry whose code equals fourcc ignoring letter case, or of entry 0.
// The text belongs to the table (empty when the table is empty).
const char* VideoCodecName(const char* fourcc);
const char* VideoCodecUrl(const char* fourcc);
// Same for the audio entry with this format tag.
const char* AudioCodecName(uint16_t tag);
const char* AudioCodecUrl(uint16_t tag);

// Empties the tables and the extension list (tests).
void ResetCodecDatabaseForTests();

}  // namespace mv
