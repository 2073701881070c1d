/*
 * Sets up a real main window over a real file list, with the AVI reader replaced by a fake that
 * fills each record from a table keyed by bare file name. Tests add files with a minimal RIFF
 * header, choose them through scripted dialogs, and pump Qt events until the scan ends. A shared
 * hold lets a test stop the reader, which runs on the scan thread, before a given read number. The
 * test thread then acts on the window and releases the reader, so everything that touches the hold
 * goes through its mutex.
 */
#include "readers/ContainerTable.h"
#include "window/MainFormFixture.h"

#include "codecdb/ExtensionList.h"
#include "core/Analysis.h"
#include "core/ReadContainerFile.h"
#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "list/ColumnCatalogue.h"
#include "support/UiTestTexts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <condition_variable>
#include <mutex>

namespace mv::test {
namespace {

// The fake reader's stop: the read it waits before, whether it waits there now, whether it may go on.
struct ReadHold {
  std::mutex mutex;
  std::condition_variable changed;
  // Read number to stop before; counts start at 1, so 0 holds nothing.
  int read = 0;
  // Set by the reader while it waits, so WaitForHeldRead can tell it has arrived.
  bool waiting = false;
  // Cleared by HoldRead and set by ReleaseRead; the wait predicate also guards against spurious
  // wakeups.
  bool released = false;
};
// A function-local static shared by the scan thread and the test thread.
ReadHold& Hold() {
  static ReadHold hold;
  return hold;
}

ReadResult FakeReader(ReaderContext& context, MovieInfo& m) {
  // The first call after SetUp gives 1, since ReadCount was reset to 0.
  const int count = ++MainFormTest::ReadCount();
  {
    ReadHold& hold = Hold();
    std::unique_lock lock(hold.mutex);
    if (count == hold.read) {
      hold.waiting = true;
      hold.changed.notify_all();
      hold.changed.wait(lock, [&] { return hold.released; });
      hold.waiting = false;
    }
  }
  // Runs after any hold, on the scan thread.
  if (MainFormTest::DuringRead()) MainFormTest::DuringRead()(count);
  const std::string& native = context.path8;
  // Looks up by the name after the last '/'; with no slash, npos + 1 is 0 and the whole path is
  // used.
  const auto found = MainFormTest::Media().find(native.substr(native.find_last_of('/') + 1));
  // A file with no table entry is reported as having incomplete headers.
  if (found == MainFormTest::Media().end()) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);
  const FakeMedia& media = found->second;
  m.duration = media.duration;
  if (!media.videoCodec.empty()) {
    SetText(m.videoFourCC, "XVID");
    SetText(m.videoCodecName, media.videoCodec);
    SetText(m.videoCodecUrl, media.videoLink);
    m.videoByteRate = media.videoByteRate;
    m.width = 640;
    m.height = 480;
    m.frameRateMilli = 25000;
    m.videoSupported = 1;
  } else {
    m.audioOnly = 1;
  }
  // Every listed codec is counted, but only the first three audio slots are filled.
  m.audioCount = static_cast<uint16_t>(media.audioCodecs.size());
  for (size_t i = 0; i < media.audioCodecs.size() && i < 3; ++i) {
    AudioStreamInfo& a = m.audio[i];
    SetText(a.codecName, media.audioCodecs[i]);
    SetText(a.codecUrl, "https://example.org/" + media.audioCodecs[i]);
    // Gives 0x0055 for the first stream and 0x0056 for the second, as the detail lines expect.
    a.formatTag = static_cast<uint16_t>(0x55 + i);
    a.sampleRate = 44100;
    a.channels = 2;
    a.byteRate = 16000;
    a.supported = 1;
  }
  return {};
}

}  // namespace

std::map<std::string, FakeMedia>& MainFormTest::Media() {
  static std::map<std::string, FakeMedia> media;
  return media;
}

std::function<void(int)>& MainFormTest::DuringRead() {
  static std::function<void(int)> hook;
  return hook;
}

std::atomic<int>& MainFormTest::ReadCount() {
  static std::atomic<int> count = 0;
  return count;
}

// Pumps events in 10 ms slices for up to 20 s, so rows and messages posted by the scan reach the
// window.
void MainFormTest::WaitForScan() {
  QDeadlineTimer deadline(20000);
  while (form_->Busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_FALSE(form_->Busy()) << "the analysis did not end";
}

// Call before starting the scan; ReadCount() + 1 holds the next read of a later scan.
void MainFormTest::HoldRead(int read) {
  const std::lock_guard lock(Hold().mutex);
  Hold().read = read;
  Hold().released = false;
}

// Polls under the lock while pumping events, so the window keeps adding rows during the wait; the
// assertion returns after 20 s.
void MainFormTest::WaitForHeldRead() {
  QDeadlineTimer deadline(20000);
  for (;;) {
    {
      const std::lock_guard lock(Hold().mutex);
      if (Hold().waiting) return;
    }
    ASSERT_FALSE(deadline.hasExpired()) << "the reader never reached read " << Hold().read;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// Also called by TearDown, so a reader still waiting can finish before the form goes away.
void MainFormTest::ReleaseRead() {
  const std::lock_guard lock(Hold().mutex);
  Hold().released = true;
  Hold().changed.notify_all();
}

void MainFormTest::SetUp() {
  ResetGlobalState();
  // One file after another, so that a held read holds the whole scan.
  AppSettings().analysisJobs = 1;
  DuringRead() = nullptr;
  ReadCount() = 0;
  // Nothing is held unless a test asks, because no read has number 0.
  HoldRead(0);
  SetListTexts();
  Media().clear();
  const std::pair<TextId, const char*> texts[] = {
      {TextId::kFileDetailsLine, "%s (calc. %s), %d:%02d:%02d, %s, audio streams: %d, quality %d %%. %s %s"},
      {TextId::kVideoDetailsLine, "%s, %d kbps, %d.%03d fps, %dx%d, %s, %s: %s - %s"},
      {TextId::kAudioDetailsLine, "%s, %d kbps, %d Hz, %d ch., 0x%04X: %s %s%s - %s"},
      {TextId::kVideoStreamLine, "%d. Video: %s"},
      {TextId::kAudioStreamLine, "%d. Audio: %s"},
      {TextId::kFileDialogFilter, "Media files (%s);;All files (*)"},
      {TextId::kMediaPageCaption, "&Media files"},
      {TextId::kSelectFilesCaption, "Select &files"},
      {TextId::kWebLabel, "Web"},
      {TextId::kCopyInfoMenuItem, "Copy info to clipboard"},
      {TextId::kScanProgress, "%d rows added"},
  };
  for (const auto& [id, text] : texts) test::SetLangText(id, text);
  // Registered before the form is built on these services, so every AVI read goes to the fake
  // reader.
  analysis_.SetReader(kContainerAvi, &FakeReader);
  ExtensionList() = "*.avi;*.mpg";

  form_ = std::make_unique<TMainForm>(list_, analysis_.services);
  auto dialogs = std::make_unique<ScriptedDialogs>();
  dialogs_ = dialogs.get();
  // The form takes ownership; dialogs_ stays valid only as long as form_ lives.
  form_->SetDialogs(std::move(dialogs));
  list_.RefreshColumnHeaders(false);
  form_->ApplyLanguageTexts();
  form_->show();
}

void MainFormTest::TearDown() {
  // Releases first, so a held scan thread is not left blocked while the form is destroyed.
  ReleaseRead();
  DuringRead() = nullptr;
  form_.reset();
  list_.ClearList();
  ResetColumnNamesForTests();
  ExtensionList().clear();
  ResetGlobalState();
}

// "RIFF", a 4-byte size, "AVI " and 64 zeros make 76 bytes, which is the size the detail lines
// report.
std::filesystem::path MainFormTest::AddMediaFile(const std::string& name, const FakeMedia& media) {
  Media()[name] = media;
  return dir_.Write(name, Bytes().text("RIFF").u32(4).text("AVI ").zeros(64));
}

// Files in different folders share a table entry whenever their bare names match, such as s0.avi.
std::filesystem::path MainFormTest::AddMediaFolder(const std::string& folder, int count, const FakeMedia& media) {
  std::filesystem::create_directory(dir_.path() / folder);
  for (int i = 0; i < count; ++i) {
    const std::string name = "s" + std::to_string(i) + ".avi";
    Media()[name] = media;
    dir_.Write(folder + "/" + name, Bytes().text("RIFF").u32(4).text("AVI ").zeros(64));
  }
  return dir_.path() / folder;
}

// The scripted dialog answers with these files and the test folder; the click then starts the same
// path the user takes.
void MainFormTest::ChooseFiles(const std::vector<std::filesystem::path>& files) {
  TMainFormDialogs::ChosenFiles chosen;
  for (const auto& f : files) chosen.files << QString::fromStdString(f.string());
  chosen.folder = QString::fromStdString(dir_.path().string());
  dialogs_->files = chosen;
  Find<QPushButton>("SelFileBtn")->click();
  WaitForScan();
}

QStringList MainFormTest::AudioDetails() const {
  QStringList lines;
  auto* combo = Find<QComboBox>("ADetails");
  for (int i = 0; i < combo->count(); ++i) lines << combo->itemText(i);
  return lines;
}

QString MainFormTest::Caption(int row) const {
  return LV()->model()->index(row, 0).data().toString();
}

}  // namespace mv::test
