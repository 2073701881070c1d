// The executable links neither Qt nor GStreamer: the window and GStreamer are modules it loads when a
// run needs them. What a run mapped is the dynamic loader's own account (LD_DEBUG=files) of the
// program and of every process it started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(MORVELIN_DATA_DIR) / "samples";

struct LoggedRun {
  int status = -1;
  std::string output, errors;
  std::set<std::string> libraries;  // every shared object the loader opened, in any of the processes
};

// The program run in a folder of its own with settings and caches under config.
LoggedRun RunLogged(const fs::path& config, const std::vector<std::string>& args, const std::string& program = MORVELIN_BINARY) {
  test::TempDir cwd, log;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = ::open((cwd.path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((cwd.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(cwd.path().c_str()) != 0) _exit(120);
    test::ExecProgram(config, args,
                      {"GST_REGISTRY=" MORVELIN_GST_TEST_REGISTRY, "LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (log.path() / "ld").string()},
                      program);
  }
  LoggedRun run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.output = test::ReadFileText(cwd.path() / "stdout");
  run.errors = test::ReadFileText(cwd.path() / "stderr");
  // One file per process, lines like "  4711:	file=libQt6Core.so.6 [0];  needed by ...".
  for (const auto& entry : fs::directory_iterator(log.path())) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      const size_t start = line.find("file=");
      if (start != std::string::npos) run.libraries.insert(line.substr(start + 5, line.find(" [", start) - start - 5));
    }
  }
  return run;
}

// The libraries of the run that belong to Qt, GLib, GStreamer or the program's modules.
std::vector<std::string> Frameworks(const LoggedRun& run) {
  std::vector<std::string> found;
  for (const std::string& library : run.libraries)
    for (const char* framework : {"libQt6", "libglib-2.0", "libgobject-2.0", "libgstreamer-1.0", "libmorvelin-"})
      if (library.find(framework) != std::string::npos) found.push_back(library);
  return found;
}

bool Loaded(const LoggedRun& run, const std::string& name) {
  for (const std::string& library : run.libraries)
    if (fs::path(library).filename() == name) return true;
  return false;
}

// The first run asks GStreamer which decoders take the files' codes, through its module found beside
// the program; later runs know, and neither the command line nor the batch run with fast analyse
// maps any framework.
TEST(ModuleLoading, RunsOnFilesTheProgramReadsItselfMapNoFrameworkOnceTheDecodersAreKnown) {
  test::TempDir config, media;
  for (const char* name : {"clip-xvid-mp3.avi", "tone.mp3"}) fs::copy_file(kSamples / name, media.path() / name);
  const std::vector<std::string> script = {"--fast", "--json", (media.path() / "clip-xvid-mp3.avi").string(),
                                           (media.path() / "tone.mp3").string()};
  const LoggedRun cold = RunLogged(config.path(), script);
  ASSERT_EQ(cold.status, 0) << cold.errors;
  EXPECT_TRUE(Loaded(cold, "libmorvelin-gstreamer.so")) << "the decoders were asked";
  EXPECT_TRUE(Loaded(cold, "libgstreamer-1.0.so.0"));

  const LoggedRun warm = RunLogged(config.path(), script);
  EXPECT_EQ(warm.status, 0) << warm.errors;
  EXPECT_EQ(warm.output, cold.output);
  EXPECT_EQ(Frameworks(warm), std::vector<std::string>());
  EXPECT_FALSE(warm.libraries.empty()) << "the loader's account was read";

  std::ofstream(config.path() / "morvelin" / "registry.txt", std::ios::app)
      << "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n\"ChFastScan\"=dword:00000001\n";
  const LoggedRun batch = RunLogged(config.path(), {media.path().string(), "/e"});
  EXPECT_EQ(batch.status, 255) << batch.errors;
  EXPECT_EQ(Frameworks(batch), std::vector<std::string>());
}

// A program folder without the modules: the window cannot open and says which file it looked for;
// the command line still analyses with the program's own readers, and says GStreamer is unavailable.
TEST(ModuleLoading, WithoutItsModulesTheWindowSaysSoAndTheOwnReadersStillAnswer) {
  test::TempDir folder, config;
  const fs::path built = fs::path(MORVELIN_BINARY).parent_path();
  fs::copy_file(MORVELIN_BINARY, folder.path() / "morvelin");
  fs::copy_file(built / "codecs.xml", folder.path() / "codecs.xml");
  fs::copy(built / "lang", folder.path() / "lang");
  const std::string program = (folder.path() / "morvelin").string();

  const LoggedRun window = RunLogged(config.path(), {}, program);
  EXPECT_EQ(window.status, 255);
  EXPECT_NE(window.errors.find("The window cannot open"), std::string::npos) << window.errors;
  EXPECT_NE(window.errors.find((folder.path() / "libmorvelin-window.so").string()), std::string::npos) << window.errors;
  EXPECT_EQ(Frameworks(window), std::vector<std::string>());

  // Without fast analyse: the codec checks and the playback test (in the framework's worker) both
  // find GStreamer unavailable.
  const LoggedRun script = RunLogged(config.path(), {"--json", (kSamples / "clip-xvid-mp3.avi").string()}, program);
  EXPECT_EQ(script.status, 0) << script.errors;
  EXPECT_NE(script.output.find("\"Container\":\"AVI\""), std::string::npos) << script.output;
  EXPECT_NE(script.errors.find("GStreamer is unavailable"), std::string::npos) << script.errors;
  EXPECT_NE(script.errors.find((folder.path() / "libmorvelin-gstreamer.so").string()), std::string::npos) << script.errors;
}

}  // namespace
}  // namespace mv
