// Morvelin's entry point. For now a headless run: analyse the files given on the command line (a file
// or a folder, recursively) and print what was found in each.
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/ReaderTable.h"
#include "codecdb/CodecDatabase.h"
#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "core/CurrentRecord.h"
#include "core/TextField.h"
#include "settings/Settings.h"
#include "sys/Directory.h"
#include "sys/MessageService.h"
#include "sys/WidePath.h"

namespace {

struct Row {
  mv::sys::WidePath caption;
  std::unique_ptr<mv::MovieInfo> record;
};

void PrintRecord(const Row& row) {
  const mv::MovieInfo& m = *row.record;
  std::printf("%s\n", mv::sys::ToNative(row.caption).c_str());
  std::printf("  container %s, %" PRIu32 " bytes, %s, info \"%s\"\n", m.containerName, m.fileSize, m.fileDate, m.infoText);
  std::printf("  video %s \"%s\" %dx%d, %" PRIu32 " frames, %" PRIu32 ".%03" PRIu32 " fps, %" PRIu32 " s\n",
              m.videoFourCC, m.videoCodecName, m.width, m.height, m.frameCount, m.frameRateMilli / 1000,
              m.frameRateMilli % 1000, m.videoDuration);
  std::printf("  audio streams %u\n", m.audioCount);
  for (int i = 0; i < 3 && i < m.audioCount; ++i) {
    const mv::AudioStreamInfo& a = m.audio[i];
    std::printf("    [%d] tag 0x%04X \"%s\" %u ch, %" PRIu32 " Hz, %" PRIu32 " B/s, %" PRIu32 " s, %s\n", i,
                a.formatTag, a.codecName, a.channels, a.sampleRate, a.byteRate, a.duration, a.bitrateMode);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: morvelin <file or folder>\n");
    return 2;
  }
  mv::AppSettings().programFolder = MORVELIN_DATA_DIR;
  if (mv::LoadCodecDatabase(mv::AppSettings().programFolder) != 0) {
    mv::sys::ShowMessage(mv::ErrorText(), mv::sys::MessageButtons::Ok, mv::sys::MessageIcon::Error);
    return 1;
  }
  mv::InstallReaders(mv::Services());

  std::vector<Row> rows;
  mv::Services().addRow = [&rows](const mv::sys::WidePath& caption, std::unique_ptr<mv::MovieInfo> record, int) {
    rows.push_back({caption, std::move(record)});
    return static_cast<int>(rows.size()) - 1;
  };
  const mv::sys::WidePath path = mv::sys::FromNative(argv[1]);
  mv::sys::FolderId id;
  if (mv::sys::GetFolderId(path, id))
    mv::ScanFolder(path, true, false);
  else
    mv::AnalyseFile(path, false);
  for (const Row& row : rows) PrintRecord(row);
  return 0;
}
