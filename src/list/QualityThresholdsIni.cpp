/*
 * Reads the five quality weights from the "Quality" section of an ini file. Each key falls back to
 * the value of a default-constructed QualityThresholds. Without a user configuration folder, no
 * file is read.
 */
#include "list/QualityThresholdsIni.h"

#include "settings/ConfigPaths.h"
#include "settings/ProfileIni.h"

namespace mv {
namespace {

// The three keys <prefix>Perc, <prefix>Min and <prefix>Max.
QualityWeight ReadWeight(const IniSection& ini, const std::string& prefix, QualityWeight defaults) {
  // GetInt's value is narrowed to uint16_t, so 70000 becomes 70000 - 65536 = 4464.
  return {static_cast<uint16_t>(ini.GetInt(prefix + "Perc", defaults.perc)),
          static_cast<uint16_t>(ini.GetInt(prefix + "Min", defaults.min)),
          static_cast<uint16_t>(ini.GetInt(prefix + "Max", defaults.max))};
}

}  // namespace

QualityThresholds ReadQualityThresholds(const std::string& iniPath) {
  const IniSection ini = IniSection::Read(iniPath, "Quality");
  // A default-constructed object supplies the fallback for each key separately, so one missing key
  // keeps only its own built-in value.
  const QualityThresholds builtIn;
  QualityThresholds t;
  t.videoFramerate = ReadWeight(ini, "VideoFramerate", builtIn.videoFramerate);
  t.videoWidth = ReadWeight(ini, "VideoWidth", builtIn.videoWidth);
  t.videoBitrate = ReadWeight(ini, "VideoBitrate", builtIn.videoBitrate);
  t.audioBitrate = ReadWeight(ini, "AudioBitrate", builtIn.audioBitrate);
  t.audioFreq = ReadWeight(ini, "AudioFreq", builtIn.audioFreq);
  return t;
}

QualityThresholds UserQualityThresholds() {
  const std::string folder = UserConfigFolder();
  // An empty folder means there is no place to look, so the built-in thresholds are returned as
  // they are.
  return folder.empty() ? QualityThresholds{} : ReadQualityThresholds(folder + "/morvelin.ini");
}

}  // namespace mv
