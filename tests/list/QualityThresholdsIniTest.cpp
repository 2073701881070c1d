/*
 * Tests how quality weights are read from an ini file. Each weight has a percentage, a minimum and
 * a maximum, and keys of the quality section replace the built-in values one by one. A missing
 * file keeps every built-in value. The second test points XDG_CONFIG_HOME at a temporary folder,
 * so UserQualityThresholds reads morvelin/morvelin.ini there.
 */
#include "list/QualityThresholdsIni.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace mv {
namespace {

// Checks all three fields of one weight and tags any failure with the case's text.
void ExpectWeight(const QualityWeight& w, uint16_t perc, uint16_t min, uint16_t max, const char* what) {
  EXPECT_EQ(w.perc, perc) << what;
  EXPECT_EQ(w.min, min) << what;
  EXPECT_EQ(w.max, max) << what;
}

TEST(QualityThresholdsIni, EachKeyOfTheQualitySectionReplacesItsBuiltInValue) {
  test::TempDir dir;
  const auto ini = dir.Write("morvelin.ini",
                             "[Other]\nVideoWidthPerc=99\n"
                             "[quality]\nvideowidthperc = 60\nVideoWidthPerc=5\n"
                             "VideoFramerateMin=25\nVideoFramerateMax=25\n"
                             "VideoBitrateMax=wide\nAudioBitratePerc=65556\nAudioFreqMax=-1\n");
  const QualityThresholds t = ReadQualityThresholds(ini.string());
  ExpectWeight(t.videoWidth, 60, 160, 640, "names without regard to case; the first key wins");
  ExpectWeight(t.videoFramerate, 20, 25, 25, "min and max");
  ExpectWeight(t.videoBitrate, 30, 500, 2000, "a value without digits keeps the built-in one");
  // 65556 is 65536 + 20, so its low 16 bits give 20; -1 likewise becomes 65535.
  ExpectWeight(t.audioBitrate, 20, 96, 192, "65556 kept to its low 16 bits");
  ExpectWeight(t.audioFreq, 40, 5, 65535, "-1 kept to its low 16 bits");

  const QualityThresholds none = ReadQualityThresholds((dir.path() / "missing.ini").string());
  // A default-constructed value holds the built-in weights the missing file must leave in place.
  const QualityThresholds builtIn;
  ExpectWeight(none.videoWidth, builtIn.videoWidth.perc, builtIn.videoWidth.min, builtIn.videoWidth.max, "no file");
  ExpectWeight(none.audioFreq, builtIn.audioFreq.perc, builtIn.audioFreq.min, builtIn.audioFreq.max, "no file");
}

TEST(QualityThresholdsIni, TheUsersFileIsMorvelinIniInTheConfigurationFolder) {
  test::TempDir config;
  test::ScopedEnv home("XDG_CONFIG_HOME", config.path().c_str());
  // Before the file exists the built-in 30 stands, and writing it then changes the next read.
  EXPECT_EQ(UserQualityThresholds().videoWidth.perc, 30);
  config.Write("morvelin/morvelin.ini", "[Quality]\nVideoWidthPerc=45\n");
  EXPECT_EQ(UserQualityThresholds().videoWidth.perc, 45);
}

}  // namespace
}  // namespace mv
