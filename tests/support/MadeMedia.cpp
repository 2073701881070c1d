#include "support/MadeMedia.h"

#include <fstream>
#include <system_error>

#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv::test {
namespace {

// Beside each made file, the recipe that made it.
std::filesystem::path RecipePath(const std::filesystem::path& file) { return file.string() + ".recipe"; }

// ffmpeg's version line names the Debian build of its libraries too: another build may write other
// bytes.
const std::string& FfmpegVersion() {
  static const std::string version = [] {
    std::string output;
    RunProgram({"ffmpeg", "-version"}, &output);
    return output.substr(0, output.find('\n'));
  }();
  return version;
}

// The command, and the recipe of every other made file it names (a file made from another is stale
// when that one was made again).
std::string Recipe(const std::filesystem::path& output, const std::vector<std::string>& argv) {
  std::string recipe = FfmpegVersion() + "\n";
  for (const std::string& word : argv) {
    recipe += word + "\n";
    if (!word.empty() && word.front() == '/' && word != output.string()) {
      const std::string read = ReadFileText(RecipePath(word));
      if (!read.empty()) recipe += "{\n" + read + "}\n";
    }
  }
  return recipe;
}

}  // namespace

MadeMedia::MadeMedia(const std::string& name) : path_(std::filesystem::path(MORVELIN_MADE_MEDIA_DIR) / name) {
  std::filesystem::create_directories(path_);
}

int MadeMedia::Make(const std::filesystem::path& output, const std::vector<std::string>& argv, std::string* log) const {
  return Keep(output, argv, [&] { return RunProgram(argv, log); });
}

int MadeMedia::Output(const std::string& name, const std::vector<std::string>& argv, std::string& output) const {
  const std::filesystem::path kept = path_ / name;
  const int status = Keep(kept, argv, [&] {
    const int ran = RunProgram(argv, &output);
    if (ran == 0) std::ofstream(kept, std::ios::binary) << output;
    return ran;
  });
  if (status == 0) output = ReadFileText(kept);
  return status;
}

int MadeMedia::Keep(const std::filesystem::path& kept, const std::vector<std::string>& argv, const std::function<int()>& make) const {
  const std::string recipe = Recipe(kept, argv);
  const std::filesystem::path recipePath = RecipePath(kept);
  std::error_code ec;
  if (std::filesystem::is_regular_file(kept, ec) && ReadFileText(recipePath) == recipe) return 0;
  std::filesystem::remove(recipePath, ec);
  std::filesystem::remove(kept, ec);
  const int status = make();
  if (status != 0) return status;
  // Written whole under another name first: an interrupted run leaves no recipe for a file it did
  // not finish.
  const std::filesystem::path partial = recipePath.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    out << recipe;
  }
  std::filesystem::rename(partial, recipePath, ec);
  return 0;
}

}  // namespace mv::test
