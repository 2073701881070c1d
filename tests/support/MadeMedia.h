#pragma once
// Media the tests make while they run with other people's muxers (ffmpeg, ogmmerge), and what
// ffprobe says of it, kept in the build folder from one run to the next: a file is made again only
// when the command that makes it, a file that command reads, or ffmpeg's version has changed. The
// encoders and ffprobe are the slow part of a test run; the readers' checks run every time.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mv::test {

class MadeMedia {
 public:
  // The files of one test: <build folder>/made-media/<name>, created when missing.
  explicit MadeMedia(const std::string& name);
  const std::filesystem::path& path() const { return path_; }

  // Makes output (a file in this folder) by running argv, unless the same command made it before.
  // Returns 0 when the file is there, or the command's exit status (its messages in *log).
  int Make(const std::filesystem::path& output, const std::vector<std::string>& argv, std::string* log = nullptr) const;
  // What argv writes (ffprobe on a made file), kept under name in this folder and run again only as
  // Make would. Returns the command's exit status.
  int Output(const std::string& name, const std::vector<std::string>& argv, std::string& output) const;

 private:
  // Runs make unless kept holds what the same recipe made.
  int Keep(const std::filesystem::path& kept, const std::vector<std::string>& argv, const std::function<int()>& make) const;

  std::filesystem::path path_;
};

}  // namespace mv::test
