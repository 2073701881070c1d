/*
 * Checks the store in three layers. MemoryRegistry holds keys under a root, with names that ignore
 * ASCII case. WriteRegistryText and ReadRegistryText turn such a store into text with bracketed
 * key headers and back again. FileRegistry keeps that text in a file: it loads the file when
 * constructed and writes it on Flush or when it is destroyed. The text tests compare a store with
 * the one read back from its own text, and the file tests list the folder afterwards to see what a
 * save or a failed load left beside the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryText.h"
#include "sys/linux/FileRegistry.h"

namespace mv::sys {
namespace {

using test::TempDir;

// Opened in binary mode so that the bytes are compared exactly as they are on disk.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted, so the comparisons do not depend on the order in which the directory is listed.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MemoryRegistry, KeysAndValuesIgnoreAsciiCaseAndKeepTheirOrder) {
  MemoryRegistry r;
  // A value cannot be set before its key has been created.
  EXPECT_FALSE(r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "x", RegValue::Dword(1)));
  ASSERT_TRUE(r.CreateKey(RegRoot::LocalMachine, "Software\\Morvelin"));
  EXPECT_TRUE(r.KeyExists(RegRoot::LocalMachine, "SOFTWARE\\morvelin"));
  EXPECT_FALSE(r.KeyExists(RegRoot::CurrentUser, "Software\\Morvelin"));
  // An empty name part is refused, whether it comes from a doubled backslash or a leading one.
  EXPECT_FALSE(r.CreateKey(RegRoot::LocalMachine, "Software\\\\Bad"));
  EXPECT_FALSE(r.CreateKey(RegRoot::LocalMachine, "\\Software"));

  EXPECT_TRUE(r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "b", RegValue::Dword(0xFFFFFFFF)));
  EXPECT_TRUE(r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "A", RegValue::String("text")));
  EXPECT_TRUE(r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "B", RegValue::Dword(7)));
  // A DWORD must be exactly four bytes, so two bytes are refused.
  EXPECT_FALSE(r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "short", RegValue{RegType::Dword, {1, 2}}));
  // "B" overwrote "b" because names ignore case. The name keeps its first spelling and its place,
  // and names stay in the order they were added rather than sorted.
  EXPECT_EQ(r.ValueNames(RegRoot::LocalMachine, "Software\\Morvelin"), (std::vector<std::string>{"b", "A"}));
  // A string is stored with a terminating NUL, so "text" takes five bytes.
  EXPECT_EQ(r.QueryValue(RegRoot::LocalMachine, "software\\morvelin", "a")->data,
            (std::vector<uint8_t>{'t', 'e', 'x', 't', 0}));
  // A DWORD is stored little-endian: 7 becomes 07 00 00 00, replacing the earlier 0xFFFFFFFF.
  EXPECT_EQ(r.QueryValue(RegRoot::LocalMachine, "Software\\Morvelin", "b")->data, (std::vector<uint8_t>{7, 0, 0, 0}));
  // é is U+00E9, which gives one UTF-16 unit (E9 00) and a two-byte terminator (00 00), four bytes
  // in all.
  EXPECT_EQ(RegValue::WideString(u"é").WideData(), (std::vector<uint8_t>{0xE9, 0, 0, 0}));

  EXPECT_TRUE(r.DeleteValue(RegRoot::LocalMachine, "Software\\Morvelin", "A"));
  EXPECT_FALSE(r.QueryValue(RegRoot::LocalMachine, "Software\\Morvelin", "A"));
  // Deleting a key removes the keys below it as well.
  EXPECT_TRUE(r.DeleteKey(RegRoot::LocalMachine, "Software"));
  EXPECT_FALSE(r.KeyExists(RegRoot::LocalMachine, "Software\\Morvelin"));
  EXPECT_FALSE(r.DeleteKey(RegRoot::LocalMachine, ""));
}

TEST(RegistryText, EveryKindOfValueAndHostileNamesComeBackTheSame) {
  MemoryRegistry r;
  // The NUL is appended separately because a string literal would end at it; the text also holds
  // invalid bytes and multibyte UTF-8.
  const std::string odd = std::string("quote\" percent% newline\n tab\t nul") + '\0' + "end \xff\xfe bytes é 日本";
  r.CreateKey(RegRoot::LocalMachine, "Software\\Morvelin");
  r.CreateKey(RegRoot::ClassesRoot, "Empty\\Key");
  r.CreateKey(RegRoot::CurrentUser, "Odd [name] " + std::string("\x01\xff", 2));
  // An empty value name is the key's default value, which the text writes as @.
  r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "", RegValue::String("/opt/morvelin"));
  r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "szInitDir", RegValue::String(odd));
  r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "ChScanRec", RegValue::Dword(1));
  r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "blob", RegValue::Binary({0, 1, 0xff}));
  r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "nothing", RegValue::Binary({}));
  // The hostile text is used as a value name too, so names are escaped the same way as data.
  r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", odd, RegValue::String(""));

  const std::string text = WriteRegistryText(r);
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n@=sz:\"/opt/morvelin\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"ChScanRec\"=dword:00000001\n\"blob\"=hex:00,01,ff\n\"nothing\"=hex:\n"), std::string::npos);
  // Quote, percent, control bytes, NUL and invalid bytes become %XX with uppercase hex digits,
  // while valid UTF-8 such as é and 日本 is written as it is.
  EXPECT_NE(text.find("quote%22 percent%25 newline%0A tab%09 nul%00end %FF%FE bytes é 日本"), std::string::npos);

  MemoryRegistry back;
  std::string problem;
  ASSERT_TRUE(ReadRegistryText(text, back, &problem)) << problem;
  // Writing the store that was read back gives the same text, so order, names and every value
  // survive.
  EXPECT_EQ(WriteRegistryText(back), text);
  // The embedded NUL is kept, and the terminator adds one more byte.
  EXPECT_EQ(back.QueryValue(RegRoot::LocalMachine, "Software\\Morvelin", "szInitDir")->data.size(), odd.size() + 1);
  // A key with no values still survives the round trip.
  EXPECT_TRUE(back.KeyExists(RegRoot::ClassesRoot, "Empty\\Key"));
  EXPECT_TRUE(back.KeyExists(RegRoot::CurrentUser, "Odd [name] " + std::string("\x01\xff", 2)));
}

TEST(RegistryText, LinesItDoesNotWriteAreRefused) {
  const char* bad[] = {
      "\"v\"=dword:1\n",                                  // a value before any key
      "[HKEY_NOWHERE\\x]\n",                              // an unknown root
      "[HKEY_LOCAL_MACHINE\\a\\\\b]\n",                   // an empty key name part
      "[HKEY_LOCAL_MACHINE\\a]\n\"v\"=dword:123\n",       // not eight digits
      "[HKEY_LOCAL_MACHINE\\a]\n\"v\"=sz:\"open\n",       // an unclosed text
      "[HKEY_LOCAL_MACHINE\\a]\n\"v\"=sz:\"%4\"\n",       // a broken escape
      "[HKEY_LOCAL_MACHINE\\a]\n\"v\"=hex:01,\n",         // a dangling comma
      "[HKEY_LOCAL_MACHINE\\a]\n\"v\"=float:1.5\n",       // an unknown type
      "[HKEY_LOCAL_MACHINE\\a]\nv=sz:\"x\"\n",            // an unquoted name
      "[HKEY_LOCAL_MACHINE\\a\n",                         // an unclosed header
  };
  // Each text is refused with a message, and nothing of it is applied: even where the header for
  // key a came before the bad line, no key a exists afterwards.
  for (const char* text : bad) {
    MemoryRegistry r;
    std::string problem;
    EXPECT_FALSE(ReadRegistryText(text, r, &problem)) << text;
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(r.KeyExists(RegRoot::LocalMachine, "a")) << text;
  }
  MemoryRegistry r;
  // Comments, blank lines and CRLF line ends are accepted. A header naming only a root is reached
  // with an empty path, and dword:0000000a reads back as 10.
  EXPECT_TRUE(ReadRegistryText("; comment\r\n\r\n[HKEY_CURRENT_USER]\r\n\"v\"=dword:0000000a\r\n", r, nullptr));
  EXPECT_EQ(r.QueryValue(RegRoot::CurrentUser, "", "v")->data[0], 10);
}

TEST(FileRegistry, FlushWritesTheFileAtomicallyAndTheNextRunReadsIt) {
  TempDir dir;
  const std::string path = (dir.path() / "config" / "morvelin" / "registry.txt").string();
  {
    FileRegistry r(path);
    // Flushing an empty store succeeds without creating a file.
    EXPECT_TRUE(r.Flush());  // nothing to store
    EXPECT_FALSE(std::filesystem::exists(path));
    r.CreateKey(RegRoot::LocalMachine, "Software\\Morvelin");
    r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "ChSilent", RegValue::Dword(1));
    // The missing config/morvelin folders are created by this save.
    ASSERT_TRUE(r.Flush());
  }
  // Only the file itself is left, with no temporary file beside it.
  EXPECT_EQ(FilesIn(dir.path() / "config" / "morvelin"), (std::vector<std::string>{"registry.txt"}));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The file can be read and written only by its owner.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    FileRegistry r(path);
    EXPECT_EQ(r.QueryValue(RegRoot::LocalMachine, "Software\\Morvelin", "ChSilent")->data[0], 1);
    r.SetValue(RegRoot::LocalMachine, "Software\\Morvelin", "ChSilent", RegValue::Dword(0));
  }  // unflushed changes are stored when the store goes
  FileRegistry again(path);
  EXPECT_EQ(again.QueryValue(RegRoot::LocalMachine, "Software\\Morvelin", "ChSilent")->data[0], 0);
}

TEST(FileRegistry, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  const auto path = dir.Write("registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n\"x\"=dword:zz\n");
  testing::internal::CaptureStderr();
  FileRegistry r(path.string());
  const std::string note = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(r.KeyExists(RegRoot::LocalMachine, "Software\\Morvelin"));
  const auto files = FilesIn(dir.path());
  ASSERT_EQ(files.size(), 1u);
  // Only the prefix of the new name is checked; the suffix after "damaged-" is not.
  EXPECT_EQ(files[0].rfind("registry.txt.damaged-", 0), 0u);
  // The note on stderr names the bad line and the name the damaged file was moved to.
  EXPECT_NE(note.find("line 2"), std::string::npos) << note;
  EXPECT_NE(note.find(files[0]), std::string::npos) << note;
  EXPECT_EQ(ReadText(dir.path() / files[0]), "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n\"x\"=dword:zz\n");

  // The new contents go to a new file; the damaged one stays as it was.
  r.CreateKey(RegRoot::LocalMachine, "Software\\Morvelin");
  EXPECT_TRUE(r.Flush());
  // Flush writes a new registry.txt beside the damaged copy, which keeps its own contents.
  EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
}

TEST(FileRegistry, AFileThatCannotBeReadIsNeverOverwritten) {
  TempDir dir;
  // A folder where the file should be: it cannot be read, and must not be replaced either.
  const auto path = dir.path() / "registry.txt";
  // A folder stands at the file's path, with a file inside it that must survive.
  std::filesystem::create_directory(path);
  dir.Write("registry.txt/kept", "x");
  testing::internal::CaptureStderr();
  FileRegistry r(path.string());
  // The note on stderr says the path is left alone.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("left alone"), std::string::npos);
  r.CreateKey(RegRoot::LocalMachine, "Software\\Morvelin");
  // Flush refuses instead of replacing the folder with a file.
  EXPECT_FALSE(r.Flush());
  EXPECT_EQ(ReadText(path / "kept"), "x");
  // Nothing was moved aside and no temporary file was left behind.
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"registry.txt"}));
}

}  // namespace
}  // namespace mv::sys
