#pragma once
// One row of the file list.
#include <array>
#include <memory>
#include <string>

#include "core/MovieInfo.h"
#include "core/StreamList.h"
#include "settings/Settings.h"
#include "sys/WidePath.h"

namespace mv {

struct FileRow {
  sys::WidePath path;               // the file's full path: what is opened and copied
  sys::WidePath caption;            // the file's path, or its bare name when it was added with ChHidePath
  std::string narrowCaption;        // the caption as 8-bit text, as the sorting and the export use it
  std::unique_ptr<MovieInfo> record;  // owned by the row
  std::unique_ptr<StreamList> streams;  // every stream of the file; null for a row added without them
  int icon = -1;                    // index into the row icons, -1 for none
  std::array<std::string, kListColumnCount - 1> cells;  // list columns 1..8, empty for an empty slot
};

}  // namespace mv
