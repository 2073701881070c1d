#pragma once
// The three lines below the file list that describe the selected row, and the web links of its
// codecs. The lines are the language's formats (texts 36, 37, 38) filled from the record.
#include <string>
#include <vector>

#include "core/MovieInfo.h"
#include "core/StreamList.h"

namespace mv {

struct DetailsLines {
  std::string fileLine;                 // FDetails
  std::string videoLine;                // VDetails; empty when the record names no video codec
  std::vector<std::string> audioLines;  // ADetails, one per audio stream (at most three); none when
                                        // the first audio stream has no codec name
  std::string videoLink;                // what VWebBtn opens; empty: the button stays disabled
  std::string audioLink;                // what AWebBtn opens; empty: the button stays disabled
  std::vector<std::string> streamLines;  // every stream, then chapters and tags (StreamDetailsLines):
                                         // listed in ADetails after the audio lines
};

// The lines and links for a selected row's record and, where the row has them, its streams.
DetailsLines FormatDetailsLines(const MovieInfo& record, const StreamList* streams = nullptr);

// The site FWebBtn opens while a row is selected: where the codecs a system lacks can be found.
inline constexpr char kCodecPackLink[] = "https://gstreamer.freedesktop.org/documentation/plugins_doc.html";

// The text "Copy info to clipboard" puts on the clipboard: the caption, an empty line, the file line,
// the video line and each line of the audio drop-down (the audio lines, then the stream lines), every
// line ended by CR LF.
std::string CopyInfoText(const std::string& caption, const std::string& fileLine, const std::string& videoLine,
                         const std::vector<std::string>& audioLines);

}  // namespace mv
