/*
 * Walks the streams whose playback state is Missing and fills three lists without repeats, in
 * first-seen order. The package list then feeds an apt-get command line, from which badly formed
 * package names are left out.
 */
#include "list/MissingDecoders.h"

#include <algorithm>

namespace mv {
namespace {

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  // Empty items are never added, so a stream with no package or detail adds nothing to that list.
  if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Debian policy: at least two characters, lower-case letters, digits and + - ., starting alphanumeric.
bool IsPackageName(const std::string& name) {
  if (name.size() < 2 || !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

MissingDecoders GatherMissingDecoders(const StreamList& streams) {
  MissingDecoders missing;
  for (const MediaStream& stream : streams.streams) {
    const StreamPlayback& playback = stream.playback;
    if (playback.state != Playability::Missing) continue;
    // When no description of the missing decoder was given, the stream's codec takes its place.
    AddOnce(missing.descriptions, playback.missing.empty() ? stream.codec : playback.missing);
    AddOnce(missing.installerDetails, playback.installerDetail);
    AddOnce(missing.packages, playback.package);
  }
  return missing;
}

std::string AptInstallCommand(const std::vector<std::string>& packages) {
  std::string command;
  for (const std::string& package : packages)
    if (IsPackageName(package)) command += ' ' + package;
  // Every accepted name already carries a leading blank. {"gstreamer1.0-libav", "Bad Name"} gives
  // "sudo apt-get install gstreamer1.0-libav", and an empty result when no name passes.
  return command.empty() ? command : "sudo apt-get install" + command;
}

}  // namespace mv
