// What the offer to install missing decoders is made of: each missing decoder, detail and package
// once, and an install command that is safe to paste.
#include <gtest/gtest.h>

#include "list/MissingDecoders.h"

namespace mv {
namespace {

// Builds one stream with the given playback state. The installer detail is "detail of " plus the
// missing text only when that text is non-empty, so "AV1 decoder" gives "detail of AV1 decoder"
// and an empty missing text gives no detail.
MediaStream Stream(const char* codec, Playability state, const char* missing = "", const char* package = "") {
  MediaStream stream;
  stream.codec = codec;
  stream.playback.state = state;
  stream.playback.missing = missing;
  stream.playback.installerDetail = *missing ? std::string("detail of ") + missing : std::string();
  stream.playback.package = package;
  return stream;
}

TEST(MissingDecoders, GathersEachMissingDecoderOnceInTheStreamsOrder) {
  StreamList list;
  // Trace: h264 plays and ac3 was never asked, so neither counts. The second hevc repeats the
  // first and adds nothing. dvb_teletext has no missing text, so its codec name stands in the
  // descriptions but it adds no detail or package.
  list.streams = {Stream("h264", Playability::Plays), Stream("hevc", Playability::Missing, "H.265 decoder", "gstreamer1.0-libav"),
                  Stream("ac3", Playability::NotAsked), Stream("hevc", Playability::Missing, "H.265 decoder", "gstreamer1.0-libav"),
                  Stream("dvb_teletext", Playability::Missing, "", ""),
                  Stream("av1", Playability::Missing, "AV1 decoder", "gstreamer1.0-plugins-bad")};
  const MissingDecoders missing = GatherMissingDecoders(list);
  EXPECT_EQ(missing.descriptions, (std::vector<std::string>{"H.265 decoder", "dvb_teletext", "AV1 decoder"}));
  EXPECT_EQ(missing.installerDetails, (std::vector<std::string>{"detail of H.265 decoder", "detail of AV1 decoder"}));
  EXPECT_EQ(missing.packages, (std::vector<std::string>{"gstreamer1.0-libav", "gstreamer1.0-plugins-bad"}));
  // A list without streams gathers nothing.
  EXPECT_TRUE(GatherMissingDecoders(StreamList{}).empty());
}

TEST(MissingDecoders, TheInstallCommandHoldsOnlyDebianPackageNames) {
  EXPECT_EQ(AptInstallCommand({"gstreamer1.0-libav", "gstreamer1.0-plugins-bad"}),
            "sudo apt-get install gstreamer1.0-libav gstreamer1.0-plugins-bad");
  // Of these names only "libstdc++6" is kept: the shell text, the capital letter, the leading dash
  // and the one-letter name are each dropped.
  EXPECT_EQ(AptInstallCommand({"x; rm -rf ~", "Upper", "-option", "a", "libstdc++6"}), "sudo apt-get install libstdc++6");
  // With no names left the command is empty rather than a bare install line.
  EXPECT_EQ(AptInstallCommand({}), "");
  EXPECT_EQ(AptInstallCommand({"$(reboot)"}), "");
}

}  // namespace
}  // namespace mv
