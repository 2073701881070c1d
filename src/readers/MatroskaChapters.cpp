/*
 * Picks one edition from a Chapters body and adds the chapter atoms of that edition to the list,
 * converting their times from nanoseconds to milliseconds. ReadMatroskaChapters walks all editions
 * first to make its choice, then passes each ChapterAtom of the chosen one to ReadAtom.
 */
#include "readers/MatroskaChapters.h"

#include <string_view>

#include "readers/Ebml.h"

namespace mv {
namespace {

constexpr uint32_t kEditionEntry = 0x45B9, kEditionFlagDefault = 0x45DB, kEditionFlagHidden = 0x45BD;
constexpr uint32_t kChapterAtom = 0xB6, kChapterTimeStart = 0x91, kChapterTimeEnd = 0x92;
constexpr uint32_t kChapterFlagHidden = 0x98, kChapterDisplay = 0x80, kChapString = 0x85;

// Chapter times are in nanoseconds, and integer division truncates them to milliseconds, so
// 90'500'000'000 ns becomes 90'500 ms and 1'999'999 ns becomes 1 ms.
constexpr uint64_t kNsPerMilli = 1'000'000;

void ReadAtom(ByteView atom, StreamList& list) {
  uint64_t start = 0, end = 0;
  bool hidden = false;
  std::string_view title;
  ForEachEbmlChild(atom, [&](const EbmlElement& e, ByteView value) {
    if (e.id == kChapterTimeStart) start = EbmlUnsigned(value);
    else if (e.id == kChapterTimeEnd) end = EbmlUnsigned(value);
    else if (e.id == kChapterFlagHidden) hidden = EbmlUnsigned(value) != 0;
    else if (e.id == kChapterDisplay && title.empty())
      ForEachEbmlChild(value, [&](const EbmlElement& d, ByteView text) {
        // Only the first ChapString is kept. Once title is set, later ChapterDisplays, such as
        // other languages, are skipped.
        if (d.id == kChapString && title.empty()) title = EbmlText(text);
      });
  });
  // A missing ChapterTimeEnd reaches the list as 0.
  if (!hidden) list.AddChapter(start / kNsPerMilli, end / kNsPerMilli, title);
}

}  // namespace

void ReadMatroskaChapters(ByteView chapters, StreamList& list) {
  // The edition a player starts with: the one flagged default, else the first that is not hidden.
  ByteView chosen;
  bool chosenIsDefault = false;
  ForEachEbmlChild(chapters, [&](const EbmlElement& e, ByteView edition) {
    // Once a default edition is chosen, later editions are ignored. Before that, a later default
    // edition replaces an earlier non-hidden pick.
    if (e.id != kEditionEntry || chosenIsDefault) return;
    bool isDefault = false, hidden = false;
    ForEachEbmlChild(edition, [&](const EbmlElement& f, ByteView value) {
      if (f.id == kEditionFlagDefault) isDefault = EbmlUnsigned(value) != 0;
      if (f.id == kEditionFlagHidden) hidden = EbmlUnsigned(value) != 0;
    });
    // When every edition is hidden and none is default, chosen stays empty and no chapter is
    // added.
    if (isDefault || (chosen.size() == 0 && !hidden)) {
      chosen = edition;
      chosenIsDefault = isDefault;
    }
  });
  ForEachEbmlChild(chosen, [&](const EbmlElement& e, ByteView atom) {
    if (e.id == kChapterAtom) ReadAtom(atom, list);
  });
}

}  // namespace mv
