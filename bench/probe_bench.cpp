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

#include "app/ProgramFrameworkModule.h"
#include "app/ProgramMediaFramework.h"
#include "codecdb/CodecDatabase.h"
#include "codecdb/ExtensionList.h"
#include "core/Analysis.h"
#include "core/ExtensionPatterns.h"
#include "core/ReadContainerFile.h"
#include "readers/ContainerTable.h"
#include "readers/PlaybackProbe.h"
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

double AnalyseFolder(const mv::sys::WidePath& folder, bool fastAnalyse, const mv::AnalysisServices& services,
                     int* rows) {
  mv::AnalysisOptions options;
  options.silent = true;  // no one answers messages here
  options.fastScan = fastAnalyse;
  *rows = 0;
  const std::string extensions = mv::ExtensionPatterns(mv::ExtensionList(), services.containers);
  const auto start = Clock::now();
  mv::ScanFolder(folder, false, extensions, [&](const mv::sys::WidePath& file) {
    if (mv::AnalyseFile(file, false, options, services).record) ++*rows;
    return true;
  });
  return MillisecondsSince(start);
}

// The probe per file, by extension; the first question (which starts GStreamer, or the worker and
// GStreamer in it) timed on its own.
void MeasureProbe(const std::vector<std::filesystem::path>& files, const mv::AnalysisServices& services) {
  mv::MovieInfo record{};
  std::string reason;
  auto start = Clock::now();
  services.testPlayback(mv::sys::FromNative(files.front().native()), record, false, reason);
  std::printf("  first playback test (starts GStreamer): %.1f ms\n", MillisecondsSince(start));

  std::map<std::string, Times> byExtension;
  for (const auto& file : files) {
    const mv::sys::WidePath path = mv::sys::FromNative(file.native());
    Times& t = byExtension[file.extension().string()];
    record = mv::MovieInfo{};
    start = Clock::now();
    services.testPlayback(path, record, true, reason);
    t.render.push_back(MillisecondsSince(start));
    start = Clock::now();
    mv::ReadContainerFile(mv::GetDirectShowInfo, path, record, services.framework);
    t.discover.push_back(MillisecondsSince(start));
  }
  std::printf("  probe per file (%zu files):\n", files.size());
  for (const auto& [extension, t] : byExtension) {
    std::printf("  %s\n", extension.c_str());
    PrintStats("playback", t.render);
    PrintStats("detector", t.discover);
  }
}

}  // namespace

int main(int argc, char** argv) {
  mv::SetFrameworkModuleFile(MORVELIN_GSTREAMER_MODULE);  // its worker's GStreamer: the built module
  if (mv::IsFrameworkWorkerRun(argc, argv)) return mv::RunFrameworkWorker();
  if (argc != 2) {
    std::fprintf(stderr, "usage: probe_bench <folder>\n");
    return 2;
  }
  if (mv::LoadCodecDatabase(MORVELIN_DATA_DIR) != 0) {
    std::fprintf(stderr, "cannot load the codec database from %s\n", MORVELIN_DATA_DIR);
    return 1;
  }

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
    // The program always has a filter of disabled decoders, which the worker asks about each decoder.
    const mv::PlaybackProbe probe{framework, [](std::string_view) { return false; }};
    mv::AnalysisServices services{mv::Containers(), {}, framework};
    services.testPlayback = [&probe](const mv::sys::WidePath& path, mv::MovieInfo& info, bool nameCodecs,
                                     std::string& reason) { return mv::TestPlayback(probe, path, info, nameCodecs, reason); };
    MeasureProbe(files, services);
    for (bool fast : {true, false}) {
      int rows = 0;
      const double ms = AnalyseFolder(folder, fast, services, &rows);
      std::printf("  whole analysis, fast analyse %s: %.0f ms for %d rows (%.1f ms per file)\n", fast ? "on " : "off",
                  ms, rows, ms / std::max(rows, 1));
    }
  }
  return 0;
}
