// Times the playback probe per file and the whole analysis of a folder with fast analyse on and off,
// once with GStreamer in this process and once in the program's framework worker, to show what the
// worker costs per file. Usage: probe_bench <folder>. Run through bench/probe_bench.sh, which makes
// the folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/ProgramMediaFramework.h"
#include "app/ReaderTable.h"
#include "codecdb/CodecDatabase.h"
#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "core/CurrentRecord.h"
#include "readers/PlaybackProbe.h"
#include "settings/Settings.h"
#include "sys/WidePath.h"
#include "sys/linux/gst/GstMediaFramework.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Times {
  std::vector<double> render, discover;
};

void PrintStats(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("    %-9s n=%3zu  mean %7.1f ms  median %7.1f ms  max %7.1f ms\n", what, ms.size(), sum / ms.size(),
              ms[ms.size() / 2], ms.back());
}

double AnalyseFolder(const mv::sys::WidePath& folder, bool fastAnalyse, int* rows) {
  mv::CheckBoxes().ChFastScan = fastAnalyse;
  *rows = 0;
  mv::Services().addRow = [rows](const mv::sys::WidePath&, std::unique_ptr<mv::MovieInfo>, int) { return (*rows)++; };
  const auto start = Clock::now();
  mv::ScanFolder(folder, false, false);
  return MillisecondsSince(start);
}

// The probe per file, by extension; the first question (which starts GStreamer, or the worker and
// GStreamer in it) timed on its own.
void MeasureProbe(const std::vector<std::filesystem::path>& files) {
  mv::MovieInfo record{};
  mv::SetCurrentRecord(&record);
  auto start = Clock::now();
  mv::TestPlayback(mv::sys::FromNative(files.front().native()), false);
  std::printf("  first playback test (starts GStreamer): %.1f ms\n", MillisecondsSince(start));

  std::map<std::string, Times> byExtension;
  for (const auto& file : files) {
    const mv::sys::WidePath path = mv::sys::FromNative(file.native());
    Times& t = byExtension[file.extension().string()];
    record = mv::MovieInfo{};
    start = Clock::now();
    mv::TestPlayback(path, true);
    t.render.push_back(MillisecondsSince(start));
    start = Clock::now();
    mv::GetDirectShowInfo(path);
    t.discover.push_back(MillisecondsSince(start));
  }
  mv::SetCurrentRecord(nullptr);
  std::printf("  probe per file (%zu files):\n", files.size());
  for (const auto& [extension, t] : byExtension) {
    std::printf("  %s\n", extension.c_str());
    PrintStats("playback", t.render);
    PrintStats("detector", t.discover);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (mv::IsFrameworkWorkerRun(argc, argv)) return mv::RunFrameworkWorker();
  if (argc != 2) {
    std::fprintf(stderr, "usage: probe_bench <folder>\n");
    return 2;
  }
  mv::AppSettings().programFolder = MORVELIN_DATA_DIR;
  if (mv::LoadCodecDatabase(mv::AppSettings().programFolder) != 0) {
    std::fprintf(stderr, "cannot load the codec database: %s\n", mv::ErrorText());
    return 1;
  }
  mv::InstallReaders(mv::Services());
  mv::AppSettings().ChSilent = 1;  // no one answers messages here
  // The program always has a filter of disabled decoders, which the worker asks about each decoder.
  mv::SetDisabledDecoders([](std::string_view) { return false; });

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) return 1;

  mv::sys::GstMediaFramework inProcess;
  const std::pair<const char*, mv::sys::MediaFramework*> frameworks[] = {
      {"GStreamer in this process", &inProcess}, {"GStreamer in the framework worker", &mv::ProgramMediaFramework()}};
  const mv::sys::WidePath folder = mv::sys::FromNative(argv[1]);
  for (const auto& [name, framework] : frameworks) {
    std::printf("%s:\n", name);
    mv::sys::SetMediaFramework(framework);
    MeasureProbe(files);
    for (bool fast : {true, false}) {
      int rows = 0;
      const double ms = AnalyseFolder(folder, fast, &rows);
      std::printf("  whole analysis, fast analyse %s: %.0f ms for %d rows (%.1f ms per file)\n", fast ? "on " : "off",
                  ms, rows, ms / std::max(rows, 1));
    }
  }
  mv::sys::SetMediaFramework(nullptr);
  return 0;
}
