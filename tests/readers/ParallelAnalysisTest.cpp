// The analysis of one file keeps no state between calls: files analysed on four threads at once give
// the same records as one after another. (Run it in a build with -DMORVELIN_SANITIZE=thread to have
// ThreadSanitizer watch the readers, the derivation and the rating.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "codecdb/CodecDatabase.h"
#include "core/Analysis.h"
#include "list/AnalysisMessageText.h"
#include "readers/ContainerTable.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

std::vector<sys::WidePath> FilesBelow(const std::filesystem::path& folder) {
  std::vector<sys::WidePath> files;
  if (folder.empty() || !std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != "PROVENANCE.md" &&
        entry.path().filename() != "PROVENANCE.tsv")
      files.push_back(test::Wide(entry.path()));
  return files;
}

// The record of a file, or an empty one when it got no row; the messages joined.
struct Outcome {
  MovieInfo record{};
  std::string messages;
};

Outcome Analyse(const sys::WidePath& path, const AnalysisServices& services) {
  Outcome out;
  FileAnalysis done = AnalyseFile(path, false, AnalysisOptions{}, services);
  if (done.record) out.record = *done.record;
  for (const AnalysisMessage& m : done.messages) out.messages += AnalysisMessageText(m) + "\n";
  return out;
}

TEST(ParallelAnalysis, FourThreadsGiveTheRecordsOfOne) {
  test::ResetGlobalState();
  ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
  test::SetLangText(TextId::kFileError, "%s (file: %s)");
  test::SetLangText(TextId::kHeadersIncomplete, "generic reason");
  std::vector<sys::WidePath> files = FilesBelow(test::FixturePath(""));
  const std::vector<sys::WidePath> samples = FilesBelow(test::PublicSample(""));
  files.insert(files.end(), samples.begin(), samples.end());
  ASSERT_GT(files.size(), 30u);

  // Without a media framework: the readers, the derivation and the rating are what is shared.
  const AnalysisServices services{Containers(), {}, nullptr};
  std::vector<Outcome> serial;
  for (const sys::WidePath& path : files) serial.push_back(Analyse(path, services));

  std::vector<Outcome> parallel(files.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (size_t k; (k = next.fetch_add(1)) < files.size();) parallel[k] = Analyse(files[k], services);
    });
  for (std::thread& thread : threads) thread.join();

  for (size_t k = 0; k < files.size(); ++k) {
    SCOPED_TRACE(sys::ToNative(files[k]));
    EXPECT_EQ(std::memcmp(&serial[k].record, &parallel[k].record, sizeof(MovieInfo)), 0);
    EXPECT_EQ(serial[k].messages, parallel[k].messages);
  }
  test::ResetGlobalState();
}

}  // namespace
}  // namespace mv
