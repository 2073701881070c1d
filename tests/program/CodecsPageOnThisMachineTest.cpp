// The program's window on this machine's GStreamer: the codecs page lists what the plugins that
// scripts/install-deps.sh installs really provide.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "app/RunModes.h"
#include "settings/SettingsStore.h"
#include "sys/MemoryRegistry.h"
#include "ui/forms/MainForm.h"

namespace mv {
namespace {

struct Row {
  std::string id, state, name, version, company, file;
};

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

const Row* Find(const std::vector<Row>& rows, const std::string& id) {
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
  return it == rows.end() ? nullptr : &*it;
}

TEST(CodecsPageOnThisMachine, ListsTheInstalledDecodersAndElementsWithTheirPlugins) {
  sys::MemoryRegistry registry;
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  registry.SetValue(kSettingsRoot, kSettingsKey, "szLang", sys::RegValue::String("English"));

  std::vector<Row> video, audio, filters, others;
  WindowRunOptions options;
  options.programFolder = MORVELIN_DATA_DIR;
  options.registry = &registry;
  options.singleInstance = false;
  options.started = [&](TMainForm& form) {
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
  EXPECT_NE(h264->file.find("libgstlibav.so"), std::string::npos) << h264->file;
  EXPECT_FALSE(h264->version.empty());
  EXPECT_FALSE(h264->company.empty());

  EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](const Row& r) {
    return r.id.starts_with("0x0055") && r.name.find("layer 3") != std::string::npos;
  })) << "MPEG layer 3 among the audio tags";
  EXPECT_EQ(std::count_if(audio.begin(), audio.end(), [](const Row& r) { return r.id.starts_with("0x0001"); }), 1)
      << "PCM once";

  const Row* decoder = Find(filters, "avdec_h264");
  ASSERT_NE(decoder, nullptr);
  EXPECT_NE(decoder->name.find("H.264"), std::string::npos) << decoder->name;
  EXPECT_NE(Find(filters, "matroskademux"), nullptr);
  EXPECT_NE(Find(others, "videoconvert"), nullptr);
}

}  // namespace
}  // namespace mv
