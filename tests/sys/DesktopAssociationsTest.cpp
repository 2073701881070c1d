// The desktop's side of the associations: file types from glob lists, the entry file's content and
// its command, checked with the desktop's own tools where they are installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "support/RunProgram.h"
#include "support/TempDesktop.h"
#include "support/TestSupport.h"
#include "sys/linux/DesktopAssociations.h"
#include "sys/linux/DesktopEntry.h"
#include "sys/linux/MimeAppsList.h"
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

TEST(DesktopEntryExec, QuotesOnlyAPathThatNeedsItSoItStaysOneArgument) {
  struct Case {
    const char* program;
    const char* exec;
  };
  const Case cases[] = {
      {"/usr/bin/morvelin", "/usr/bin/morvelin %f"},  // plain: as it stands
      {"/opt/m-v_1.2+x=y,z@w/morvelin", "/opt/m-v_1.2+x=y,z@w/morvelin %f"},
      {"/opt/100%/m", "/opt/100%%/m %f"},               // a per-cent sign outside quotes is doubled
      {"/opt/my apps/morvelin", R"("/opt/my apps/morvelin" %f)"},
      {R"(/o"p`t$H\x/m)", R"("/o\"p\`t\$H\\x/m" %f)"},
      {"/opt/'quoted';&|<>*?~#()/m", R"("/opt/'quoted';&|<>*?~#()/m" %f)"},
      {"/opt/caf\xC3\xA9/m", "/opt/caf\xC3\xA9/m %f"},
      {"", ""},                      // no program
      {"/opt/a\nb/m", ""},           // control characters cannot be written
      {"/opt/100% x/m", ""},         // nor a per-cent sign inside quotes
      {"/opt/\xFF\xFE/m", ""},       // nor bytes that are not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(ExecLine(c.program), c.exec) << c.program;
}

TEST(DesktopEntryFile, ReadsBackWhatItWrites) {
  const DesktopEntry entry{" Analyse\\ with\tMorvelin ", R"("/o\"p\\x/m" %f)", "morvelin", {"video/mpeg", "x/odd;type"},
                           {"video/mpeg=vlc.desktop"}};
  const std::string text = FormatDesktopEntry(entry);
  const std::optional<DesktopEntry> back = ParseDesktopEntry(text);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->name, entry.name);
  EXPECT_EQ(back->exec, entry.exec);
  EXPECT_EQ(back->icon, entry.icon);
  EXPECT_EQ(back->mimeTypes, entry.mimeTypes);
  EXPECT_EQ(back->keptDefaults, entry.keptDefaults);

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

TEST(MimeAppsList, ChangesOnlyTheTypesLineInTheDefaultsGroup) {
  const std::string list =
      "# mine\n[Added Associations]\nvideo/mpeg=a.desktop;\n\n[Default Applications]\n"
      "video/mpeg = b.desktop;c.desktop;\naudio/ogg=d.desktop;\n\n[Removed Associations]\nvideo/ogg=e.desktop;\n";
  EXPECT_EQ(DefaultApplicationLine(list, "video/mpeg"), "b.desktop;c.desktop;");
  EXPECT_EQ(DefaultApplicationLine(list, "video/ogg"), std::nullopt);  // only in another group
  // A new line goes to the end of the group, before the blank line that ends it.
  EXPECT_EQ(WithDefaultApplication(list, "video/ogg", "f.desktop"),
            "# mine\n[Added Associations]\nvideo/mpeg=a.desktop;\n\n[Default Applications]\n"
            "video/mpeg = b.desktop;c.desktop;\naudio/ogg=d.desktop;\nvideo/ogg=f.desktop;\n\n"
            "[Removed Associations]\nvideo/ogg=e.desktop;\n");
  EXPECT_EQ(WithDefaultApplication("", "video/ogg", "f.desktop"), "[Default Applications]\nvideo/ogg=f.desktop;\n");
  EXPECT_EQ(WithDefaultApplication("[Other]\nx=y", "video/ogg", "f.desktop"),
            "[Other]\nx=y\n\n[Default Applications]\nvideo/ogg=f.desktop;\n");
  // Taken back only while it names exactly that application.
  EXPECT_EQ(WithoutDefaultApplication(list, "audio/ogg", "d.desktop").find("audio/ogg"), std::string::npos);
  EXPECT_EQ(WithoutDefaultApplication(list, "video/mpeg", "b.desktop"), list);
  EXPECT_EQ(WithoutDefaultApplication(list, "video/ogg", "e.desktop"), list);
}

class DesktopAssociationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("mime/globs2", "50:video/mpeg:*.mpg\n50:video/mpeg:*.mpeg\n50:video/x-msvideo:*.avi\n");
  }
  std::vector<std::optional<std::string>> Lookup(const std::vector<std::string>& types) {
    std::vector<std::optional<std::string>> answers;
    for (const std::string& type : types) {
      asked.push_back(type);
      answers.push_back(defaults.contains(type) ? defaults[type] : std::optional<std::string>(""));
    }
    return answers;
  }
  std::string MimeApps() const { return (dir.path() / "config/mimeapps.list").string(); }
  std::string Home() const { return (dir.path() / "data").string(); }
  std::string Files() const { return shell.EntryPath(ShellVerbKind::Files); }
  std::string Folders() const { return shell.EntryPath(ShellVerbKind::Folders); }
  std::optional<DesktopEntry> Entry(const std::string& path) const { return ParseDesktopEntry(test::ReadFileText(path)); }

  test::TempDir dir;
  std::map<std::string, std::optional<std::string>> defaults;  // what the lookup answers; "" else
  std::vector<std::string> asked;
  DesktopAssociations shell{(dir.path() / "data").string(), {(dir.path() / "mime").string()},
                            (dir.path() / "config").string(),
                            [this](const std::vector<std::string>& types) { return Lookup(types); }};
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
  EXPECT_EQ(files->icon, "morvelin");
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

TEST_F(DesktopAssociationsTest, KeepsEachNewTypesDefaultAndTakesBackWhatItKeptOnWithdrawal) {
  const std::string before =
      "[Added Associations]\nvideo/mpeg=x.desktop;\n\n[Default Applications]\naudio/ogg=user.desktop;\n";
  dir.Write("config/mimeapps.list", before);
  defaults = {{"video/mpeg", "player.desktop"}, {"audio/ogg", "asked-wrongly.desktop"}};
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg", "video/x-msvideo", "audio/ogg"}, "Analyse", "/m"));
  // The user's own line decides for audio/ogg, so only the others are asked about; video/x-msvideo
  // has no application yet and keeps nothing.
  EXPECT_EQ(asked, (std::vector<std::string>{"video/mpeg", "video/x-msvideo"}));
  EXPECT_EQ(DefaultApplicationLine(test::ReadFileText(MimeApps()), "video/mpeg"), "player.desktop;");
  EXPECT_EQ(DefaultApplicationLine(test::ReadFileText(MimeApps()), "audio/ogg"), "user.desktop;");
  EXPECT_EQ(Entry(Files())->keptDefaults, std::vector<std::string>{"video/mpeg=player.desktop"});
  ExpectValidEntry(Files());

  // Offered again (each start, a new language): types it has already are not asked about again.
  asked.clear();
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg", "audio/ogg"}, "Analyse", "/m"));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(shell.RemoveVerb(ShellVerbKind::Files));
  EXPECT_EQ(test::ReadFileText(MimeApps()), before);

  // A default the user chose after the offer is theirs: withdrawing leaves it.
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analyse", "/m"));
  dir.Write("config/mimeapps.list", WithDefaultApplication(test::ReadFileText(MimeApps()), "video/mpeg", "mine.desktop"));
  EXPECT_TRUE(shell.RemoveVerb(ShellVerbKind::Files));
  EXPECT_EQ(DefaultApplicationLine(test::ReadFileText(MimeApps()), "video/mpeg"), "mine.desktop;");

  // When the present default cannot be told, no offer is made rather than one that could take over.
  dir.Write("config/mimeapps.list", before);
  defaults = {{"video/mpeg", "player.desktop"}, {"video/x-msvideo", std::nullopt}};
  EXPECT_FALSE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg", "video/x-msvideo"}, "Analyse", "/m"));
  EXPECT_FALSE(std::filesystem::exists(Files()));
  EXPECT_EQ(test::ReadFileText(MimeApps()), before);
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
  DesktopAssociations blocked((dir.path() / "file").string(), {}, (dir.path() / "config").string(), nullptr);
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

// On a desktop of temporary XDG folders where another application opens the media types and
// folders: the offers appear among GLib's applications for each type, and GLib's default stays
// what it was, while they are offered and after they are withdrawn.
TEST(DesktopOffers, NeverChangeTheDefaultThatGLibComputes) {
  if (!test::ProgramInPath("gio") || !test::ProgramInPath("update-desktop-database"))
    GTEST_SKIP() << "gio or update-desktop-database is not installed";
  test::TempDesktop desktop;
  desktop.dir().Write("share/applications/other-player.desktop",
                      "[Desktop Entry]\nType=Application\nName=Other player\nExec=true %f\n"
                      "MimeType=video/mpeg;video/x-msvideo;audio/ogg;inode/directory;\n");
  desktop.dir().Write("share/applications/files.desktop",
                      "[Desktop Entry]\nType=Application\nName=Files\nExec=true %f\nMimeType=inode/directory;\n");
  // GLib finds the entries of a type through the folder's MIME cache.
  ASSERT_EQ(test::RunProgram({"update-desktop-database", (desktop.dir().path() / "share/applications").string()}), 0);
  // The user chose files.desktop for folders; the media types follow the system's entries.
  const std::string userList = "[Default Applications]\ninode/directory=files.desktop;\n";
  const auto list = desktop.dir().Write("config/mimeapps.list", userList);
  const std::vector<std::string> types = {"video/mpeg", "video/x-msvideo", "audio/ogg", "inode/directory"};
  const auto gioMime = [](const std::string& type) {
    std::string output;
    EXPECT_EQ(test::RunProgram({"env", "LC_ALL=C.UTF-8", "gio", "mime", type}, &output), 0) << output;
    return output;
  };
  const auto defaultOf = [&](const std::string& type) {
    const std::string output = gioMime(type);
    return output.substr(0, output.find('\n'));
  };
  std::map<std::string, std::string> before;
  for (const std::string& type : types) before[type] = defaultOf(type);
  EXPECT_NE(before["video/mpeg"].find("other-player.desktop"), std::string::npos) << before["video/mpeg"];
  EXPECT_NE(before["inode/directory"].find("files.desktop"), std::string::npos) << before["inode/directory"];

  ShellAssociations& shell = Associations();
  // GLib lists an entry only when its program exists.
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg", "video/x-msvideo", "audio/ogg"}, "Analyse", "/bin/true"));
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Folders, {"inode/directory"}, "Analyse folder", "/bin/true"));
  for (const std::string& type : types) {
    EXPECT_EQ(defaultOf(type), before[type]);
    EXPECT_NE(gioMime(type).find("morvelin-analyse-"), std::string::npos) << "offered for " << type;
  }
  ASSERT_TRUE(shell.RemoveVerb(ShellVerbKind::Files));
  ASSERT_TRUE(shell.RemoveVerb(ShellVerbKind::Folders));
  for (const std::string& type : types) EXPECT_EQ(defaultOf(type), before[type]);
  EXPECT_EQ(test::ReadFileText(list), userList);
}

// The folder offer as Debian's xdg-open runs it outside a desktop environment (which reads the
// command's first word as a program name without reading quotes): the stand-in program gets the
// chosen folder, whose name holds blanks, as its one argument.
TEST(DesktopOffers, RunByXdgOpenOutsideADesktopEnvironment) {
  if (!test::ProgramInPath("xdg-open") || !test::ProgramInPath("gio")) GTEST_SKIP() << "xdg-open or gio is not installed";
  test::TempDesktop desktop;
  const auto program = desktop.dir().Write("bin/morvelin",
                                           "#!/bin/sh\n"
                                           "out=\"$(dirname \"$0\")/args\"\n"
                                           "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
  ::chmod(program.c_str(), 0755);
  ShellAssociations& shell = Associations();
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Folders, {"inode/directory"}, "Analyse folder", program.string()));
  ASSERT_TRUE(shell.AddVerb(ShellVerbKind::Files, {"video/mpeg"}, "Analyse", program.string()));
  const auto args = desktop.dir().path() / "bin/args";
  const auto run = [&](const std::filesystem::path& target) {
    std::filesystem::remove(args);
    std::string output;
    EXPECT_EQ(test::RunProgram({"env", "-u", "XDG_CURRENT_DESKTOP", "-u", "DESKTOP_SESSION", "-u", "KDE_FULL_SESSION",
                                "-u", "GNOME_DESKTOP_SESSION_ID", "-u", "WAYLAND_DISPLAY", "-u", "BROWSER",
                                "DISPLAY=:97", "xdg-open", target.string()},
                               &output),
              0)
        << output;
    for (int i = 0; i < 100 && !std::filesystem::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(test::ReadFileText(args), "1\n" + target.string() + "\n") << output;
  };
  const auto folder = desktop.dir().path() / "my clips (2)";
  std::filesystem::create_directories(folder);
  run(folder);
  // An MPEG program stream's pack header, which the file type tools recognise.
  const auto clip = desktop.dir().Write("my clip.mpg", std::string("\x00\x00\x01\xba\x44\x00\x04\x00\x04\x01\x01\x89\xc3\xf8", 14) +
                                                         std::string(2000, '\0'));
  run(clip);
}

}  // namespace
}  // namespace mv::sys
