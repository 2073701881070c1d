// How long the file list takes to take in many rows: each row placed by binary search in the sorted
// list, against sorting the whole list again after every row. Also one header click (a whole sort).
//
//   bench_file_list [rows]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "list/FileList.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::unique_ptr<mv::MovieInfo> Record(std::mt19937& random) {
  auto m = std::make_unique<mv::MovieInfo>();
  mv::SetText(m->videoCodecName, "codec " + std::to_string(random() % 500));
  m->videoSize = random();
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
  mv::LangTexts()[46] = "B";
  mv::LangTexts()[47] = "KB";
  mv::LangTexts()[48] = "MB";
  mv::ListColumns().columnSlots = {0, 2, 10, -1, -1, -1, -1, -1, -1};
  std::mt19937 random(42);
  const auto caption = [&] { return mv::sys::FromNative("/media/library/folder " + std::to_string(random() % 100) + "/clip " + std::to_string(random()) + ".avi"); };

  mv::FileList list;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rows; ++i) list.AddRow(caption(), Record(random), 0);
  const double inserted = Seconds(std::chrono::steady_clock::now() - start);

  start = std::chrono::steady_clock::now();
  list.LVColumnClick(2);  // video size, numbers
  const double numericSort = Seconds(std::chrono::steady_clock::now() - start);
  start = std::chrono::steady_clock::now();
  list.LVColumnClick(0);  // captions, collated
  const double captionSort = Seconds(std::chrono::steady_clock::now() - start);

  // The same rows, but sorted wholly after each one, for a tenth of them (it grows as n^2 log n).
  const int fewer = rows / 10;
  mv::FileList resorted;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < fewer; ++i) {
    resorted.AddRow(caption(), Record(random), 0);
    resorted.LVColumnClick(0);
    resorted.LVColumnClick(0);  // two clicks: back to ascending, each a whole sort
  }
  const double wholeSorts = Seconds(std::chrono::steady_clock::now() - start) / 2;

  std::printf("%d rows placed by binary search: %.3f s (%.1f us a row)\n", rows, inserted, 1e6 * inserted / rows);
  std::printf("one header click on %d rows: %.3f s by number, %.3f s by caption\n", rows, numericSort, captionSort);
  std::printf("%d rows with a whole sort after each: %.3f s (%.1f us a row)\n", fewer, wholeSorts, 1e6 * wholeSorts / fewer);
  return 0;
}
