#pragma once
// A real main window over a real file list, fed by files whose records a fake reader fills from a
// table, so what the window shows can be spelled out exactly.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"
#include "list/FileList.h"
#include "window/MainForm.h"

// Readable failures for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace mv::test {

// Answers the window's dialogs as a test tells it to.
class ScriptedDialogs final : public TMainFormDialogs {
 public:
  std::optional<ChosenFiles> files;
  std::optional<QString> folder;
  std::optional<QString> exportFile;
  int folderDialogsShown = 0;
  QString lastFilter;

  std::optional<ChosenFiles> ChooseFiles(QWidget*, const QString&, const QString&, const QString& filter) override {
    lastFilter = filter;
    return files;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&, const QString&) override {
    ++folderDialogsShown;
    return folder;
  }
  std::optional<QString> ChooseExportFile(QWidget*, const QString&) override { return exportFile; }
};

// What the fake reader puts into the record of a file, by file name.
struct FakeMedia {
  std::string videoCodec;  // empty: an audio-only file
  std::string videoLink;
  uint32_t videoByteRate = 0;
  std::vector<std::string> audioCodecs;
  uint32_t duration = 0;
};

class MainFormTest : public ::testing::Test {
 public:
  static std::map<std::string, FakeMedia>& Media();
  // Called by the fake reader before it fills each record, with the count of files read so far. The
  // reader runs on the scan's thread: a hook must not touch the window.
  static std::function<void(int)>& DuringRead();
  static std::atomic<int>& ReadCount();

 protected:
  void SetUp() override;
  void TearDown() override;

  // A file the container sniffing takes for AVI; the fake reader fills the rest from media.
  std::filesystem::path AddMediaFile(const std::string& name, const FakeMedia& media);
  // A folder of count such files, s0.avi, s1.avi ..., all filled from media.
  std::filesystem::path AddMediaFolder(const std::string& folder, int count, const FakeMedia& media);
  // Adds the files through the file button, as the user would, and waits for their analysis.
  void ChooseFiles(const std::vector<std::filesystem::path>& files);
  // Lets the window handle its events until the analysis that runs has ended.
  void WaitForScan();
  // The fake reader stops before its read number `read` until ReleaseRead(); the test acts on the
  // window meanwhile, once WaitForHeldRead() has seen the reader stop there.
  void HoldRead(int read);
  void WaitForHeldRead();
  void ReleaseRead();

  QTreeView* LV() const { return Find<QTreeView>("LV"); }
  QString Details(const char* name) const { return Find<QLineEdit>(name)->text(); }
  QStringList AudioDetails() const;
  QString Caption(int row) const;
  template <typename T>
  T* Find(const char* name) const {
    T* found = form_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  TempDir dir_;
  ScriptedDialogs* dialogs_ = nullptr;
  FileList list_;
  AnalysisHarness analysis_;  // its services, with the fake reader
  std::unique_ptr<TMainForm> form_;
};

}  // namespace mv::test
