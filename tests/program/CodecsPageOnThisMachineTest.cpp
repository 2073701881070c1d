// The program's window on this machine's GStreamer: the codecs page lists what the plugins that
// scripts/install-deps.sh installs really provide.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "app/RunModes.h"
#include "support/TestSupport.h"
#include "settings/SettingsStore.h"
#include "sys/MemoryRegistry.h"
#include "window/MainForm.h"

namespace mv {
namespace {

// One listed row of the codecs page, holding the six shown columns in their order.
struct Row {
  std::string id, state, name, version, company, file;
};

// Clicks the radio button with the given object name and then reads every row of the LVvc tree's
// model as text, so each call returns the list for that choice.
std::vector<Row> ListedRows(QWidget* page, const char* radioButton) {
  page->findChild<QRadioButton*>(QString::fromLatin1(radioButton))->click();
  const QAbstractItemModel* model = page->findChild<QTreeView*>(QStringLiteral("LVvc"))->model();
  std::vector<Row> rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    const auto cell = [&](int c) { return model->index(r, c).data().toString().toStdString(); };
    rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5)});
  }
  return rows;
}

// Returns the first row with that id, or nullptr; the pointer is only valid while the vector is
// unchanged.
const Row* Find(const std::vector<Row>& rows, const std::string& id) {
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
  return it == rows.end() ? nullptr : &*it;
}

TEST(CodecsPageOnThisMachine, ListsTheInstalledDecodersAndElementsWithTheirPlugins) {
  // The settings come from an in-memory registry holding only the language, so no stored user
  // settings enter the run.
  sys::MemoryRegistry registry;
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  registry.SetValue(kSettingsRoot, kSettingsKey, "szLang", sys::RegValue::String("English"));

  std::vector<Row> video, audio, filters, others;
  WindowRunOptions options;
  options.programFolder = MORVELIN_DATA_DIR;
  options.registry = &registry;
  options.singleInstance = false;
  options.started = [&](TMainForm& form) {
    // The zero-delay timer runs once the event loop has started. It shows tab 1, reads all four
    // lists, and quits so that RunWindow returns. The captured vectors outlive it because
    // RunWindow returns only after that.
    QTimer::singleShot(0, &form, [&] {
      form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
      video = ListedRows(form.PageCodecs(), "RBvideo");
      audio = ListedRows(form.PageCodecs(), "RBaudio");
      filters = ListedRows(form.PageCodecs(), "RBdsf");
      others = ListedRows(form.PageCodecs(), "RBdmo");
      QApplication::quit();
    });
  };
  ASSERT_EQ(RunWindow({}, options), 0);

  const Row* h264 = Find(video, "H264");
  ASSERT_NE(h264, nullptr);
  EXPECT_EQ(h264->state, "Enabled");
  // The H264 entry must name the libav plugin file as its provider.
  EXPECT_NE(h264->file.find("libgstlibav.so"), std::string::npos) << h264->file;
  EXPECT_FALSE(h264->version.empty());
  EXPECT_FALSE(h264->company.empty());

  EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](const Row& r) {
    return r.id.starts_with("0x0055") && r.name.find("layer 3") != std::string::npos;
  })) << "MPEG layer 3 among the audio tags";
  // PCM's tag must be listed exactly once.
  EXPECT_EQ(std::count_if(audio.begin(), audio.end(), [](const Row& r) { return r.id.starts_with("0x0001"); }), 1)
      << "PCM once";

  const Row* decoder = Find(filters, "avdec_h264");
  ASSERT_NE(decoder, nullptr);
  EXPECT_NE(decoder->name.find("H.264"), std::string::npos) << decoder->name;
  EXPECT_NE(Find(filters, "matroskademux"), nullptr);
  EXPECT_NE(Find(others, "videoconvert"), nullptr);
}

// The user's files after the codecs page was shown and a decoder disabled: the settings file holds the
// choice and nothing of the machine's elements, which go to a cache file that a later run leaves
// alone while GStreamer's registry does not change.
TEST(CodecsPageOnThisMachine, KeepsTheInstalledElementsInACacheAndOnlyTheChoicesInTheSettings) {
  test::TempDir home;
  // Both XDG folders point into the temporary home, so the settings and cache files of the run are
  // written there.
  test::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "config").c_str());
  test::ScopedEnv cache("XDG_CACHE_HOME", (home.path() / "cache").c_str());
  const auto settingsFile = home.path() / "config/morvelin/registry.txt";
  const auto cacheFile = home.path() / "cache/morvelin/installed-elements.txt";

  // Starts the window and shows the codecs page. When disable is set, it selects the row whose
  // first column shows H264, triggers the page's Disable action and then quits.
  const auto run = [](bool disable) {
    WindowRunOptions options;
    options.programFolder = MORVELIN_DATA_DIR;
    options.singleInstance = false;
    options.started = [disable](TMainForm& form) {
      QTimer::singleShot(0, &form, [&form, disable] {
        form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        auto* lvvc = form.PageCodecs()->findChild<QTreeView*>(QStringLiteral("LVvc"));
        const QModelIndexList h264 = lvvc->model()->match(lvvc->model()->index(0, 0), Qt::DisplayRole, "H264");
        // If no H264 row is listed nothing is disabled, and the settings check below fails.
        if (disable && !h264.isEmpty()) {
          lvvc->selectionModel()->select(h264.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
          form.PageCodecs()->findChild<QAction*>(QStringLiteral("Disable"))->trigger();
        }
        QApplication::quit();
      });
    };
    return RunWindow({}, options);
  };
  ASSERT_EQ(run(true), 0);
  const std::string settings = test::ReadFileText(settingsFile);
  // A small settings file without CLSID shows that the machine's elements were not written there.
  EXPECT_LT(settings.size(), 4096u) << settings;
  EXPECT_EQ(settings.find("CLSID"), std::string::npos);
  EXPECT_NE(settings.find("[HKEY_LOCAL_MACHINE\\Software\\Morvelin\\DisabledVideoCodecs]\n\"H264\"=dword:00000001"),
            std::string::npos)
      << settings;
  const std::string registrations = test::ReadFileText(cacheFile);
  // The H264 registration in the cache carries the disabled mark after the colon.
  EXPECT_NE(registrations.find("\"vidc.H264\"=sz:\":"), std::string::npos) << "registered, and marked as disabled";
  EXPECT_NE(registrations.find("avdec_h264"), std::string::npos);

  // Compares the cache's write time before and after a run that changes nothing; an unchanged
  // registry must leave the file untouched.
  const auto written = std::filesystem::last_write_time(cacheFile);
  ASSERT_EQ(run(false), 0);
  EXPECT_EQ(std::filesystem::last_write_time(cacheFile), written) << "an unchanged registry leaves the cache alone";
  EXPECT_EQ(test::ReadFileText(cacheFile), registrations);
}

}  // namespace
}  // namespace mv
