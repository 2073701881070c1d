#pragma once
// The pieces the per-file flow calls out to. The program wires them at start-up; tests wire fakes.
// A piece that is not wired is reported as missing, never guessed at.
#include <array>
#include <functional>
#include <memory>

#include "core/MovieInfo.h"
#include "sys/WidePath.h"

namespace mv {

// A container reader: fills the current record from the file's headers; 0 on success, nonzero on
// failure with the reason in ErrorText.
using ContainerReader = int (*)(const sys::WidePath& path);

struct AnalysisServices {
  // Indexed by container type 0..8. Matroska (7) has no reader of its own.
  std::array<ContainerReader, 9> readers{};
  // Completes the current record (codec checks, names, derived values, quality).
  std::function<void()> deriveValues;
  // Builds a playback pipeline for the file: 0 when the system can play it; sets the supported flags
  // of the current record and, with nameCodecs, names its codecs. On failure ErrorText has the reason.
  std::function<int(const sys::WidePath& path, bool nameCodecs)> testPlayback;
  // Adds a row that takes ownership of the record; returns the row's index in the list.
  std::function<int(const sys::WidePath& caption, std::unique_ptr<MovieInfo> record, int icon)> addRow;
  // Asked between files of a folder scan; true stops the scan.
  std::function<bool()> scanCancelled;
};

AnalysisServices& Services();

// The list's remembered row: the index of the row the last analysis added.
int& CurrentRow();

}  // namespace mv
