/*
 * Fills the language texts that the list formats read with short forms the tests can spell out,
 * and builds one record with every shown field set. SetListTexts changes process-wide texts and
 * the shared column catalogue, so tests call it before formatting. FullRecord returns a fresh
 * value on each call.
 */
#pragma once
// Language texts the list formats use, in a short form the tests can spell out, and a record with
// every field the list shows filled.
#include "readers/ContainerTable.h"
#include "core/MovieInfo.h"
#include "text/TextField.h"
#include "support/TestSupport.h"
#include "list/ColumnCatalogue.h"

namespace mv::test {

inline void SetListTexts() {
  test::SetLangText(TextId::kSupported, "yes");
  test::SetLangText(TextId::kNotSupported, "no");
  test::SetLangText(TextId::kBitRate, "%d kb/s");
  test::SetLangText(TextId::kFrameRateWhole, "%d fps");
  test::SetLangText(TextId::kFrameRateFraction, "%d.%03d fps");
  test::SetLangText(TextId::kBytesUnit, "B");
  test::SetLangText(test::TextAfter(TextId::kBytesUnit, 1), "KB");
  test::SetLangText(test::TextAfter(TextId::kBytesUnit, 2), "MB");
  test::SetLangText(test::TextAfter(TextId::kBytesUnit, 3), "GB");
  test::SetLangText(TextId::kNotTested, "untested");
  // Renames the shared catalogue's entries in place, so a column with id 3 is headed "name3".
  for (ColumnType& type : ColumnCatalogue()) type.name = "name" + std::to_string(type.id);
}

inline MovieInfo FullRecord() {
  // Value-initialised, so every field not set below stays zero.
  MovieInfo m{};
  m.containerType = kContainerAvi;
  SetText(m.containerName, "AVI");
  SetText(m.fileDate, "2024-03-01 12:34:56");
  SetText(m.infoText, "made by hand");
  m.fileSize = 734003200;
  // 734003200 bytes divided by 1024 gives exactly 716800.
  m.fileSizeKB = 716800;
  m.calcSize = 734000000;
  m.duration = 3725;
  m.quality = 87;
  m.drm = 1;
  SetText(m.videoFourCC, "XVID");
  SetText(m.videoCodecName, "Xvid MPEG-4");
  m.videoSupported = 1;
  SetText(m.aspectRatioText, "16:9");
  m.width = 720;
  m.height = 576;
  m.frameCount = 89375;
  m.frameRateMilli = 23976;
  m.videoDuration = 3725;
  m.videoSize = 600000000;
  m.videoByteRate = 161073;
  // Four streams are counted but only the first two are filled, so the other two keep their zeroed
  // fields.
  m.audioCount = 4;
  m.audioSize = 15000000;
  AudioStreamInfo& a = m.audio[0];
  a.formatTag = 0x55;
  SetText(a.codecName, "MPEG Layer-3");
  a.supported = 2;
  a.duration = 3724;
  a.channels = 2;
  a.sampleCount = 164222400;
  a.sampleRate = 44100;
  a.byteRate = 16000;
  a.size = 59584000;
  AudioStreamInfo& b = m.audio[1];
  b.formatTag = 0x2000;
  SetText(b.codecName, "AC-3");
  b.supported = 0;
  b.duration = 60;
  b.channels = 6;
  b.sampleCount = 0xFFFFFFFF;  // 32-bit counts print as signed numbers
  b.sampleRate = 48000;
  b.byteRate = 56000;
  b.size = 1024;
  return m;
}

}  // namespace mv::test
