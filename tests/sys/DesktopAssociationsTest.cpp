// The desktop's side of the associations: file types from glob lists, the entry file's content and
// its command, checked with the desktop's own tools where they are installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "sys/linux/DesktopAssociations.h"
#include "sys/linux/DesktopEntry.h"
#include "sys/linux/MimeGlobs.h"

namespace mv::sys {
namespace {

// desktop-file-validate's verdict; empty when it has nothing to say.
void ExpectValidEntry(const std::string& path) {
  if (!test::ProgramInPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  std::string output;
  EXPECT_EQ(test::RunProgram({"desktop-file-validate", path}, &output), 0) << output << test::ReadFileText(path);
  EXPECT_EQ(output, "") << test::ReadFileText(path);
}

TEST(MimeGlobs, PicksTheBestGlobOfTheExtensionAcrossFolders) {
  test::TempDir dir;
  // The user's folder comes first and replaces the system's globs of video/x-mine.
  dir.Write("home/globs2",
            "# user\n"
            "50:video/x-mine:__NOGLOBS__\n"
            "50:video/x-home:*.hom\n");
  dir.Write("system/globs2",
            "# comment:with:colons\n"
            "50:video/x-msvideo:*.avi\n"
            "50:audio/ogg:*.ogg\n"
            "50:video/ogg:*.ogg\n"
            "50:audio/ogg:*.ogg\n"
            "40:application/x-low:*.rm\n"
            "60:application/vnd.rn-realmedia:*.rm\n"
            "50:text/x-upper:*.UP:cs\n"
            "50:video/x-mine:*.mine\n"
            "50:video/x-short:*.tv\n"
            "50:video/x-long:*.[t]v\n"
            "50:video/x-named:Makefile.avi2\n"
            "not a glob line\n"
            "x:video/x-bad:*.bad\n");
  const std::vector<std::string> dirs = {(dir.path() / "home").string(), (dir.path() / "system").string(),
                                         (dir.path() / "missing").string()};
  struct Case {
    const char* extension;
    std::vector<std::string> types;
  };
  const Case cases[] = {
      {".AVI", {"video/x-msvideo"}},                      // globs match without regard to case
      {".OGG", {"audio/ogg", "video/ogg"}},               // equal globs: every type, each once
      {".RM", {"application/vnd.rn-realmedia"}},          // the higher weight wins
      {".UP", {"text/x-upper"}}, {".up", {}},             // a case-sensitive glob
      {".MINE", {}},                                      // dropped by the user's __NOGLOBS__
      {".HOM", {"video/x-home"}},
      {".TV", {"video/x-long"}},                          // the longer glob wins a tie of weights
      {".M1V", {}}, {".BAD", {}}, {"", {}}, {"AVI", {}},  // unknown, malformed line, no extension
  };
  const MimeGlobs globs(dirs);
  for (const Case& c : cases) EXPECT_EQ(globs.TypesOfExtension(c.extension), c.types) << c.extension;
}

TEST(DesktopEntryExec, QuotesThePathSoItStaysOneArgument) {
  struct Case {
    const char* program;
    const char* exec;
  };
  const Case cases[] = {
      {"/usr/bin/morvelin", R"("/usr/bin/morvelin" %f)"},
      {"/opt/my apps/morvelin", R"("/opt/my apps/morvelin" %f)"},
      {R"(/o"p`t$H\x/m)", R"("/o\"p\`t\$H\\x/m" %f)"},
      {"/opt/'quoted';&|<>*?~#()/m", R"("/opt/'quoted';&|<>*?~#()/m" %f)"},
      {"/opt/caf\xC3\xA9/m", "\"/opt/caf\xC3\xA9/m\" %f"},
      {"", ""},                      // no program
      {"/opt/a\nb/m", ""},           // control characters cannot be written
      {"/opt/100%/m", ""},           // nor a per-cent sign inside quotes
      {"/opt/\xFF\xFE/m", ""},       // nor bytes that are not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(ExecLine(c.program), c.exec) << c.program;
}

TEST(DesktopEntryFile, ReadsBackWhatItWrites) {
  const DesktopEntry entry{" Analyse\\ with\tMorvelin ", R"("/o\"p\\x/m" %f)", {"video/mpeg", "x/odd;type"}};
  const std::string text = FormatDesktopEntry(entry);
  const std::optional<DesktopEntry> back = ParseDesktopEntry(text);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->name, entry.name);
  EXPECT_EQ(back->exec, entry.exec);
  EXPECT_EQ(back->mimeTypes, entry.mimeTypes);

  // Hand-edited: comments, other groups, blanks around "=", localised names.
  const auto edited = ParseDesktopEntry(
      "# mine\n[Desktop Action x]\nName=Other\n[Desktop Entry]\nName[de]=Analysieren\n Name = Plain \r\n"
      "Exec=\"/m\" %f\nMimeType=a/b;c/d\n");
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->name, "Plain");
  EXPECT_EQ(edited->mimeTypes, (std::vector<std::string>{"a/b", "c/d"}));
  EXPECT_FALSE(ParseDesktopEntry("garbage\n\x01\x02"));
  EXPECT_FALSE(ParseDesktopEntry("[Desktop Entry]\nName=x\n"));  // no command
}

class DesktopAssociationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("mime/globs2", "50:video/mpeg:*.mpg\n50:video/mpeg:*.mpeg\n50:video/x-msvideo:*.avi\n");
  }
  std::string Home() const { return (dir.path() / "data").string(); }
  std::string Files() const { return shell.EntryPath(ShellVerbKind::Files); }
  std::string Folders() const { return shell.EntryPath(ShellVerbKind::Folders); }
  std::optional<DesktopEntry> Entry(const std::string& path) const { return ParseDesktopEntry(test::ReadFileText(path)); }

  test::TempDir dir;
  DesktopAssociations shell{(dir.path() / "data").string(), {(dir.path() / "mime").string()}};
};

TEST_F(DesktopAssociationsTest, OneEntryPerKindListsItsTypesUntilItIsWithdrawn) {
  EXPECT_EQ(Files(), Home() + "/applications/morvelin-analyse-files.desktop");
  // Two extensions of one type give it once; an unknown extension gives nothing.
  EXPECT_EQ(shell.FileTypesOfExtensions({".MPEG", ".M1V", ".MPG", ".AVI"}),
            (std::vector<std::string>{"video/mpeg", "video/x-msvideo"}));

  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analyse", "/opt/m v/morvelin"));
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg", "video/x-msvideo"}, "Analyse", "/opt/m v/morvelin"));
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Folders, {shell.FolderFileType()}, "Analyse folder", "/opt/m v/morvelin"));
  auto files = Entry(Files());
  ASSERT_TRUE(files);
  EXPECT_EQ(files->name, "Analyse");
  EXPECT_EQ(files->exec, R"("/opt/m v/morvelin" %f)");
  EXPECT_EQ(files->mimeTypes, (std::vector<std::string>{"video/mpeg", "video/x-msvideo"}));
  EXPECT_EQ(Entry(Folders())->mimeTypes, std::vector<std::string>{"inode/directory"});
  ExpectValidEntry(Files());
  ExpectValidEntry(Folders());

  // A new text renames the entry for all its types.
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analysieren", "/opt/m v/morvelin"));
  EXPECT_EQ(Entry(Files())->name, "Analysieren");
  EXPECT_EQ(Entry(Files())->mimeTypes.size(), 2u);

  // The folder's MIME cache follows the entries: GLib finds an entry for its types only there.
  if (test::ProgramInPath("update-desktop-database")) {
    const std::string cache = test::ReadFileText(Home() + "/applications/mimeinfo.cache");
    EXPECT_NE(cache.find("video/x-msvideo=morvelin-analyse-files.desktop;"), std::string::npos) << cache;
    EXPECT_NE(cache.find("inode/directory=morvelin-analyse-folder.desktop;"), std::string::npos) << cache;
  }

  EXPECT_TRUE(shell.RemoveVerb(ShellVerbKind::Files));
  EXPECT_FALSE(std::filesystem::exists(Files()));
  EXPECT_TRUE(shell.RemoveVerb(ShellVerbKind::Files)) << "nothing left to remove";
  EXPECT_TRUE(std::filesystem::exists(Folders()));  // the other kind is untouched
  if (test::ProgramInPath("update-desktop-database")) {
    EXPECT_EQ(test::ReadFileText(Home() + "/applications/mimeinfo.cache").find("morvelin-analyse-files"), std::string::npos);
  }
  // No temporary files stay behind.
  for (const auto& file : std::filesystem::directory_iterator(Home() + "/applications"))
    EXPECT_TRUE(file.path().filename() == "morvelin-analyse-folder.desktop" || file.path().filename() == "mimeinfo.cache")
        << file.path();
}

TEST_F(DesktopAssociationsTest, RefusesWhatItCannotWriteAndOverwritesAForeignFile) {
  EXPECT_FALSE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analyse", ""));
  EXPECT_FALSE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Bad \xFF text", "/m"));
  EXPECT_FALSE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg", ""}, "Analyse", "/m"));
  EXPECT_FALSE(shell.AddVerb(ShellVerbKind::Files, {}, "Analyse", "/m"));
  EXPECT_FALSE(std::filesystem::exists(Files()));

  dir.Write("data/applications/morvelin-analyse-files.desktop", "not an entry\n");
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analyse", "/m"));
  EXPECT_EQ(Entry(Files())->mimeTypes, std::vector<std::string>{"video/mpeg"});

  // The new entry cannot be put in place (its temporary name is taken by a folder): the step fails
  // and the old entry stays as it was.
  std::filesystem::create_directories(Files() + ".tmp-" + std::to_string(::getpid()) + "/x");
  EXPECT_FALSE(shell.AddVerb(ShellVerbKind::Files, {"video/x-msvideo"}, "Analyse", "/m"));
  EXPECT_EQ(Entry(Files())->mimeTypes, std::vector<std::string>{"video/mpeg"});

  // No folder for entries can be made.
  DesktopAssociations blocked((dir.path() / "file").string(), {});
  dir.Write("file", "x");
  EXPECT_FALSE(blocked.AddVerb(ShellVerbKind::Folders, {"inode/directory"}, "Analyse", "/m"));
}

// The command as the desktop runs it: a program in a folder whose name holds every character a
// command line treats specially gets exactly the chosen file as its one argument.
TEST_F(DesktopAssociationsTest, TheDesktopRunsTheProgramWithTheFileAsItsOnlyArgument) {
  if (!test::ProgramInPath("gio")) GTEST_SKIP() << "gio is not installed";
  const std::string folder = R"(odd dir "q" 'a' $HOME `id` \n ; & | * ~ # ( ) < >)";
  const auto program = dir.Write(folder + "/morvelin",
                                 "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/args\"\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
  ::chmod(program.c_str(), 0755);
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analyse", program.string()));
  ExpectValidEntry(Files());
  const std::string media = (dir.path() / "my clip $1.mpg").string();
  dir.Write("my clip $1.mpg", "x");

  std::string output;
  ASSERT_EQ(test::RunProgram({"gio", "launch", Files(), media}, &output), 0) << output;
  const auto args = dir.path() / folder / "args";
  for (int i = 0; i < 100 && !std::filesystem::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(test::ReadFileText(args), "1\n" + media + "\n");
}

}  // namespace
}  // namespace mv::sys
