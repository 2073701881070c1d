#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "text/TextField.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "list/BatchExport.h"
#include "list/ColumnCatalogue.h"
#include "list/CsvField.h"
#include "list/FileListExport.h"
#include "support/UiTestTexts.h"

namespace mv {
namespace {

class FileListExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetListTexts();
    test::SetLangText(TextId::kExportHeaderLine, "File;Container;...");
    ColumnCatalogue()[0].name = "File name";
    ColumnCatalogue()[2].name = "V. Codec";
    ColumnCatalogue()[14].name = "A.Codec 1";
    ColumnCatalogue()[37].name = "Info";
    ColumnCatalogue()[7].name = "V. \"Rate\"";

    auto film = std::make_unique<MovieInfo>(test::FullRecord());
    MovieInfo& m = *film;
    SetText(m.infoText, "shot on; a phone");
    SetText(m.videoCodecName, "Xvid \"MPEG-4\"");
    SetText(m.videoCodecUrl, "https://example.org/xvid");
    SetText(m.videoDriver, "libgstlibav.so");
    m.fileSize = 3000000000u;  // past 2^31, yet the whole 64-bit size is what the export shows
    m.fileSize64 = 7294967296u;
    m.calcSize = 2999999000u;
    m.drm = 0;
    list.AddRow(u"/media/films/b;side.avi", std::move(film), 5);

    auto song = std::make_unique<MovieInfo>();
    SetText(song->containerName, "MP3");
    song->frameRateMilli = 25000;
    song->drm = 1;
    song->audio[0].formatTag = 0x55;
    list.AddRow(u"/media/a.mp3", std::move(song), 4);
  }
  void TearDown() override {
    test::ResetGlobalState();
    ResetColumnNamesForTests();
  }

  FileList list;
};

TEST_F(FileListExportTest, FullLayoutWritesFortyThreeFieldsPerRow) {
  EXPECT_EQ(FileListExportText(list, false),
            "File;Container;...\r\n"
            "/media/a.mp3;MP3;;;0;0;0;0;DRM;;\"\";;;0;\"\";0;0;0;25.000;0;0;0;0;"
            "0055;\"\";;0;0;0;0;0;0;0;0000;\"\";;0;0;0;0;0;0;0\r\n"
            "\"/media/films/b;side.avi\";AVI;2024-03-01 12:34:56;\"shot on; a phone\";7294967296;-1294968296;3725;87;;"
            "XVID;\"Xvid \"\"MPEG-4\"\"\";https://example.org/xvid;libgstlibav.so;1;\"16:9\";720;576;89375;23.976;"
            "3725;600000000;1288;4;0055;\"MPEG Layer-3\";;2;2;164222400;44100;128;3724;59584000;"
            "2000;\"AC-3\";;0;6;-1;48000;448;60;1024\r\n");
}

TEST_F(FileListExportTest, FileSizeIsTheWholeSizeWithoutWrapping) {
  const struct {
    uint64_t size;
    const char* field;
  } cases[] = {{3ull << 30, ";3221225472;"}, {4ull << 30, ";4294967296;"}, {5'000'000'000ull, ";5000000000;"},
               {2147483647ull, ";2147483647;"}};
  for (const auto& c : cases) {
    FileList one;
    auto m = std::make_unique<MovieInfo>();
    m->fileSize = static_cast<uint32_t>(c.size);
    m->fileSize64 = c.size;
    one.AddRow(u"/f.avi", std::move(m), 0);
    EXPECT_NE(FileListExportText(one, false).find(std::string("/f.avi;;;") + c.field), std::string::npos) << c.size;
  }
}

TEST_F(FileListExportTest, ColumnLayoutWritesWhatTheColumnsShow) {
  // The default columns: file name, video codec, first audio codec, info text.
  EXPECT_EQ(FileListExportText(list, true),
            "\"File name\";\"V. Codec\";\"A.Codec 1\";\"Info\";\r\n"
            "/media/a.mp3;\"\";\"\";\"\";\r\n"
            "\"/media/films/b;side.avi\";\"Xvid \"\"MPEG-4\"\"\";\"MPEG Layer-3\";\"shot on; a phone\";\r\n");
  // Empty slots are left out; cells are formatted afresh from the present slots. The first column
  // holds the captions whatever its slot says (the settings accept none there): the header names it
  // as the file-name column, so that header and rows have the same fields.
  ListColumns().columnSlots = {-1, 7, -1, -1, -1, -1, -1, -1, 36};
  EXPECT_EQ(FileListExportText(list, true),
            "\"File name\";\"V. \"\"Rate\"\"\";\"name36\";\r\n"
            "/media/a.mp3;\"25 fps\";\"DRM\";\r\n"
            "\"/media/films/b;side.avi\";\"23.976 fps\";\"\";\r\n");
}

// A stream column the user chose is written in the column layout as the list shows it.
TEST_F(FileListExportTest, TheColumnLayoutWritesAChosenStreamColumn) {
  ColumnCatalogue()[kFirstStreamColumnType].name = "A. Languages";
  auto streams = std::make_unique<StreamList>();
  streams->AddStream(MediaKind::Audio).language = "ger";
  streams->AddStream(MediaKind::Audio).language = "eng";
  list.AddRow(u"/media/c.mkv", std::make_unique<MovieInfo>(), 5, {}, std::move(streams));
  ListColumns().columnSlots = {0, kFirstStreamColumnType, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(FileListExportText(list, true),
            "\"File name\";\"A. Languages\";\r\n"
            "/media/a.mp3;\"\";\r\n"
            "/media/c.mkv;\"ger, eng\";\r\n"
            "\"/media/films/b;side.avi\";\"\";\r\n");
}

TEST_F(FileListExportTest, AnEmptyListWritesTheHeaderAlone) {
  FileList empty;
  EXPECT_EQ(FileListExportText(empty, false), "File;Container;...\r\n");
  EXPECT_EQ(FileListExportText(empty, true), "\"File name\";\"V. Codec\";\"A.Codec 1\";\"Info\";\r\n");
}

TEST_F(FileListExportTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(CsvField("plain text", false), "plain text");
  EXPECT_EQ(CsvField("plain text", true), "\"plain text\"");
  EXPECT_EQ(CsvField("two\nlines", false), "\"two\nlines\"");
  EXPECT_EQ(CsvField("cr\r", false), "\"cr\r\"");
  EXPECT_EQ(CsvField("say \"hi\"", false), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("", true), "\"\"");
}

TEST_F(FileListExportTest, TheFileTakesTheLayoutChosenNowAndAPlainName) {
  test::TempDir dir;
  AppSettings().ChExpCol = 1;
  const auto path = dir.path() / "out.csv";
  ASSERT_TRUE(ExportFileList(list, test::Wide(path)));
  const auto bytes = test::ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FileListExportText(list, true));
  AppSettings().ChExpCol = 0;
  ASSERT_TRUE(ExportFileList(list, test::Wide(path)));  // truncated and written again
  const auto again = test::ReadFileBytes(path);
  EXPECT_EQ(std::string(again.begin(), again.end()), FileListExportText(list, false));
  EXPECT_FALSE(ExportFileList(list, test::Wide(dir.path() / "missing" / "out.csv")));

  struct Case {
    const char* text;
    const char* name;
  } cases[] = {{"FileList.csv", "FileList.csv"}, {"../../etc/x.csv", "x.csv"}, {"/tmp/", ""}, {"..", ""}, {"", ""}};
  for (const Case& c : cases) {
    test::SetLangText(TextId::kListExportFileName, c.text);
    EXPECT_EQ(DefaultExportFileName(), c.name) << c.text;
  }
}

std::string FileText(const std::filesystem::path& path) {
  const auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The rows of list from index first on, added to batch one by one as an analysis adds them.
void AddRows(FileList& batch, BatchExport& exportFile, const FileList& list, int first = 0) {
  for (int k = first; k < list.RowCount(); ++k) {
    batch.SetCurrentRow(batch.AddRow(list.Row(k).caption, std::make_unique<MovieInfo>(*list.Row(k).record), 0));
    exportFile.AfterRowAdded();
  }
}

// Each row reaches the export's temporary file as soon as it is added, so a run that dies on a later
// file keeps it; the end of the run writes the whole list under the export's own name.
TEST_F(FileListExportTest, BatchExportWritesEachRowAsItComesAndRenamesAtTheEnd) {
  test::TempDir dir;
  const std::string name = (dir.path() / "list.csv").string();
  FileList batch;
  {
    BatchExport exportFile(batch, name);
    const std::string partial = exportFile.PartialName();
    EXPECT_EQ(FileText(partial), "File;Container;...\r\n");
    for (int k = 0; k < list.RowCount(); ++k) {
      batch.SetCurrentRow(batch.AddRow(list.Row(k).caption, std::make_unique<MovieInfo>(*list.Row(k).record), 0));
      exportFile.AfterRowAdded();
      EXPECT_EQ(FileText(partial), FileListExportText(batch, false));
    }
    EXPECT_FALSE(std::filesystem::exists(name));
    ASSERT_TRUE(exportFile.Finish());
    EXPECT_FALSE(std::filesystem::exists(partial));
  }
  EXPECT_EQ(FileText(name), FileListExportText(list, false));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Two runs in one folder at once, their rows interleaved: each writes a file of its own, and the
// export's name holds each run's whole export, only its rows, once it ends.
TEST_F(FileListExportTest, TwoBatchExportsInOneFolderNeverWriteIntoEachOther) {
  test::TempDir dir;
  const std::string name = (dir.path() / "list.csv").string();
  FileList first, second, secondRows;
  secondRows.AddRow(u"/other/c.avi", std::make_unique<MovieInfo>(test::FullRecord()), 0);
  BatchExport a(first, name), b(second, name);
  ASSERT_NE(a.PartialName(), b.PartialName());
  AddRows(first, a, list, 1);
  AddRows(second, b, secondRows);
  AddRows(first, a, list);
  ASSERT_TRUE(a.Finish());
  EXPECT_EQ(FileText(name), FileListExportText(first, false));
  EXPECT_EQ(FileText(b.PartialName()), FileListExportText(second, false));
  ASSERT_TRUE(b.Finish());
  EXPECT_EQ(FileText(name), FileListExportText(second, false));
}

// A run that could analyse nothing, or whose export cannot be written whole, leaves the earlier
// export as it was and no temporary file behind.
TEST_F(FileListExportTest, ABatchExportNotWrittenKeepsTheEarlierExport) {
  test::TempDir dir;
  const std::string name = dir.Write("list.csv", "earlier\r\n").string();
  std::string reason;
  {
    FileList nothing;
    BatchExport failed(nothing, name);
    failed.FileNotAnalysed(u"/missing", "No such file or directory");
    EXPECT_FALSE(failed.Finish(&reason));
    EXPECT_EQ(reason, "nothing could be analysed");
  }
  {
    FileList empty;  // an empty folder: analysed, with nothing in it
    BatchExport headerOnly(empty, (dir.path() / "empty.csv").string());
    EXPECT_TRUE(headerOnly.Finish());
  }
  {
    // A disk that fills up while the rows are written as they came: the export is seen to fail at
    // the end (a file-size limit stands in for the full disk).
    FileList full;
    BatchExport noSpace(full, name);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{64, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AddRows(full, noSpace, list);
    const bool written = noSpace.Finish(&reason);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, "File too large");
  }
  EXPECT_EQ(FileText(name), "earlier\r\n");
  EXPECT_EQ(FileText(dir.path() / "empty.csv"), "File;Container;...\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace mv
