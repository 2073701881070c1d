#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "codecdb/ExtensionList.h"
#include "core/Analysis.h"
#include "window/MainFormFixture.h"
#include "window/ScanMessages.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "sys/Clipboard.h"
#include "settings/SettingsStore.h"
#include "sys/MemoryRegistry.h"
#include "app/LoadLanguage.h"
#include "sys/Shell.h"
#include "window/SingleInstance.h"
#include "window/HandOff.h"

namespace mv::test {
namespace {

const FakeMedia kClip{"Xvid", "https://example.org/xvid", 0, {"MP3", "AC-3"}, 5000};
const FakeMedia kSong{"", "", 0, {"Vorbis"}, 61};

TEST_F(MainFormTest, AddedFilesAreListedAndTheSelectedRowShowsItsDetailsLines) {
  ChooseFiles({AddMediaFile("song.avi", kSong), AddMediaFile("clip.avi", kClip)});
  ASSERT_EQ(LV()->model()->rowCount(), 2);
  EXPECT_TRUE(Caption(0).endsWith("/clip.avi"));  // sorted by caption as they come in
  EXPECT_TRUE(Caption(1).endsWith("/song.avi"));
  EXPECT_EQ(dialogs_->lastFilter, "Media files (" + QString::fromStdString(ExtensionList()).replace(';', ' ') +
                                      ");;All files (*)");

  // The row added last is selected (its values completed by the derivation step, as in every
  // analysis): an audio-only file has no video line and no video link.
  EXPECT_EQ(form_->SelectedRow(), 0);
  EXPECT_EQ(Details("FDetails"), "0.00 KB (calc. 0.00 B), 1:23:20, AVI, audio streams: 2, quality 61 %.  ");
  EXPECT_EQ(Details("VDetails"), "0.00 B, 0 kbps, 25.000 fps, 640x480, 4:3, XVID: Xvid - yes");
  // The sizes the rates state are held to the bytes the file has (76): the first stream takes them.
  // Every stream follows the audio lines.
  EXPECT_EQ(AudioDetails(), QStringList({"76 B, 128 kbps, 44100 Hz, 2 ch., 0x0055: MP3  - yes",
                                         "0.00 B, 128 kbps, 44100 Hz, 2 ch., 0x0056: AC-3  - yes",
                                         "1. Video: Xvid, 640x480, 25 fps", "2. Audio: MP3, stereo, 44100 Hz, 128 kb/s",
                                         "3. Audio: AC-3, stereo, 44100 Hz, 128 kb/s"}));
  EXPECT_EQ(Find<QComboBox>("ADetails")->currentIndex(), 0);
  EXPECT_TRUE(Find<QPushButton>("VWebBtn")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("VWebBtn")->toolTip(), "https://example.org/xvid");
  EXPECT_EQ(Find<QPushButton>("AWebBtn")->toolTip(), "https://example.org/MP3");

  form_->SelectRow(1);
  EXPECT_EQ(Details("FDetails"), "0.00 KB (calc. 0.00 B), 0:01:01, AVI, audio streams: 1, quality 46 %.  ");
  EXPECT_EQ(Details("VDetails"), "");
  EXPECT_FALSE(Find<QPushButton>("VWebBtn")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("AWebBtn")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("FWebBtn")->isEnabled());
  EXPECT_EQ(AudioDetails().size(), 2);  // its audio line and its stream's

  LV()->clearSelection();
  EXPECT_EQ(Details("FDetails"), "");
  EXPECT_TRUE(AudioDetails().isEmpty());
  for (const char* web : {"FWebBtn", "VWebBtn", "AWebBtn"}) EXPECT_FALSE(Find<QPushButton>(web)->isEnabled()) << web;
}

TEST_F(MainFormTest, ClearListBoxDecidesWhetherANewSelectionStartsAfresh) {
  const auto clip = AddMediaFile("clip.avi", kClip);
  ChooseFiles({clip});
  ChooseFiles({clip});
  EXPECT_EQ(LV()->model()->rowCount(), 1);  // ChClearList starts checked

  Find<QCheckBox>("ChClearList")->click();
  EXPECT_FALSE(CheckBoxes().ChClearList);
  EXPECT_EQ(AppSettings().ChClearList, 0);
  ChooseFiles({clip});
  EXPECT_EQ(LV()->model()->rowCount(), 2);

  dialogs_->files.reset();  // a cancelled file dialog changes nothing
  Find<QPushButton>("SelFileBtn")->click();
  EXPECT_EQ(LV()->model()->rowCount(), 2);

  Find<QCheckBox>("ChClearList")->click();
  Find<QPushButton>("SelDirBtn")->click();  // cancelled folder dialog: the list was cleared before it
  EXPECT_EQ(dialogs_->folderDialogsShown, 1);
  EXPECT_EQ(LV()->model()->rowCount(), 0);
}

TEST_F(MainFormTest, HeaderClicksSortDescendingThenAscendingAndNewRowsTakeTheirPlace) {
  ChooseFiles({AddMediaFile("1.avi", {"Bravo", "", 0, {"MP3"}, 1}), AddMediaFile("2.avi", {"Alpha", "", 0, {"MP3"}, 1}),
               AddMediaFile("3.avi", {"Delta", "", 0, {"MP3"}, 1})});
  QHeaderView* header = LV()->header();
  auto clickColumn = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  auto column1 = [&] {
    QStringList cells;
    for (int row = 0; row < LV()->model()->rowCount(); ++row) cells << LV()->model()->index(row, 1).data().toString();
    return cells;
  };
  EXPECT_EQ(column1(), QStringList({"Bravo", "Alpha", "Delta"}));  // by caption until a click

  clickColumn(1);
  EXPECT_EQ(column1(), QStringList({"Delta", "Bravo", "Alpha"}));
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

  Find<QCheckBox>("ChClearList")->click();
  ChooseFiles({AddMediaFile("4.avi", {"Charlie", "", 0, {"MP3"}, 1})});
  EXPECT_EQ(column1(), QStringList({"Delta", "Charlie", "Bravo", "Alpha"}));
  EXPECT_EQ(form_->SelectedRow(), 1);  // the new row, where it landed

  clickColumn(1);
  EXPECT_EQ(column1(), QStringList({"Alpha", "Bravo", "Charlie", "Delta"}));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(LV()->model()->index(form_->SelectedRow(), 1).data().toString(), "Charlie");  // selection moved along
}

TEST_F(MainFormTest, AFreshListFitsItsColumnsToTheirContentUntilTheUserDragsOne) {
  const std::string longName = "A video codec whose name is longer than its column";
  ChooseFiles({AddMediaFile("clip.avi", {longName, "", 0, {"MP3"}, 5})});
  QHeaderView* header = LV()->header();
  const int last = 3;  // file name, video codec, audio codec, info: the rest are empty slots
  EXPECT_TRUE(header->isSectionHidden(last + 1));
  const QString cell = LV()->model()->index(0, 1).data().toString();  // the name as the record holds it
  EXPECT_GT(cell.size(), 30);
  EXPECT_GE(header->sectionSize(1), LV()->fontMetrics().horizontalAdvance(cell));
  int shown = 0;
  for (int k = 0; k <= last; ++k) shown += header->sectionSize(k);
  EXPECT_GE(shown, LV()->viewport()->width());  // the last column takes the rest: no gap after it

  // A width the user dragged stays through the next analyses.
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
  header->resizeSection(1, 90);
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
  ChooseFiles({AddMediaFile("other.avi", {longName + " again", "", 0, {"MP3"}, 5})});
  EXPECT_EQ(header->sectionSize(1), 90);
  EXPECT_EQ(list_.HeaderWidth(1), 90);
}

TEST_F(MainFormTest, RightClickOnAHeaderRemovesItsColumnWhenAnsweredYes) {
  ChooseFiles({AddMediaFile("clip.avi", kClip)});
  QHeaderView* header = LV()->header();
  const int widthBefore = list_.HeaderWidth(2);
  auto rightClickColumn = [&](int column) {
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
  };

  CapturedMessages messages;
  messages.answer = sys::MessageAnswer::No;
  rightClickColumn(2);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Column setting");
  EXPECT_EQ(messages.messages[0].text, "Do you want to remove this column ?");
  EXPECT_EQ(ListColumns().columnSlots[2], 14);

  messages.answer = sys::MessageAnswer::Yes;
  rightClickColumn(2);
  EXPECT_EQ(ListColumns().columnSlots, (std::array<int32_t, 9>{0, 2, 37, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(LV()->model()->headerData(2, Qt::Horizontal).toString(), "name37");
  EXPECT_EQ(LV()->model()->index(0, 2).data().toString(), "");  // the info text, empty here
  EXPECT_EQ(LV()->model()->index(0, 1).data().toString(), "Xvid");
  EXPECT_EQ(list_.HeaderWidth(2), widthBefore);  // shown stretched, now that it is the last
  EXPECT_GE(header->sectionSize(2), widthBefore);
  EXPECT_TRUE(header->isSectionHidden(3));
  EXPECT_EQ(form_->SelectedRow(), 0);  // selected again, details shown again
  EXPECT_FALSE(Details("FDetails").isEmpty());
}

TEST_F(MainFormTest, DeleteAndCtrlShortcutsOnTheList) {
  Find<QCheckBox>("ChClearList")->click();
  ChooseFiles({AddMediaFile("a.avi", kClip), AddMediaFile("b.avi", kSong), AddMediaFile("c.avi", kClip)});
  sys::SetClipboardText("before");
  LV()->clearSelection();
  QTest::keyClick(LV(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(sys::ClipboardText(), "before");  // nothing selected, nothing copied

  form_->SelectRow(0);
  QTest::keyClick(LV(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(sys::ClipboardText(), sys::ToNative(list_.Row(0).caption));
  QTest::keyClick(LV(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(sys::ClipboardText(), "Xvid");
  QTest::keyClick(LV(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(sys::ClipboardText(), "MP3");
  EXPECT_EQ(LV()->selectionModel()->selectedRows().size(), 1);  // Ctrl+A selects nothing more

  form_->SelectRow(2);
  QTest::keyClick(LV(), Qt::Key_Delete);  // the last row: the new last row takes the selection
  ASSERT_EQ(list_.RowCount(), 2);
  EXPECT_EQ(form_->SelectedRow(), 1);
  EXPECT_TRUE(Caption(1).endsWith("/b.avi"));
  EXPECT_EQ(Details("VDetails"), "");  // b.avi's details

  form_->SelectRow(0);
  QTest::keyClick(LV(), Qt::Key_Delete);  // the row below moves up into the place
  ASSERT_EQ(list_.RowCount(), 1);
  EXPECT_EQ(form_->SelectedRow(), 0);
  QTest::keyClick(LV(), Qt::Key_Delete);
  EXPECT_EQ(list_.RowCount(), 0);
  EXPECT_EQ(Details("FDetails"), "");
  EXPECT_TRUE(AudioDetails().isEmpty());
}

TEST_F(MainFormTest, CopyInfoOfTwoAudioStreamsIsSixLinesAndTheStreams) {
  ChooseFiles({AddMediaFile("clip.avi", kClip)});
  auto* copy = Find<QMenu>("PopupMenuFL")->findChild<QAction*>("Copyinfotoclipboard");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), "Copy info to clipboard");
  copy->trigger();
  const QStringList lines = QString::fromStdString(sys::ClipboardText()).split("\r\n");
  ASSERT_EQ(lines.size(), 10);  // six lines and the three streams', each ended by CR LF
  EXPECT_EQ(lines[0], QString::fromStdString((dir_.path() / "clip.avi").string()));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], Details("FDetails"));
  EXPECT_EQ(lines[3], Details("VDetails"));
  EXPECT_EQ(lines.mid(4, 5), AudioDetails());
  EXPECT_EQ(lines[9], "");
}

// "Install missing decoders…" is offered for a file with a stream this machine has no decoder for; it
// hands the installer details to the plugin installer, and where there is none shows the command.
TEST_F(MainFormTest, MissingDecodersGoToThePluginInstallerOrShowTheInstallCommand) {
  ChooseFiles({AddMediaFile("clip.avi", kClip), AddMediaFile("song.avi", kSong)});
  ASSERT_TRUE(list_.Row(0).streams && !list_.Row(0).streams->streams.empty());
  StreamPlayback& video = list_.Row(0).streams->streams[0].playback;
  video = {Playability::Missing, "", "H.265 decoder", "gstreamer|1.0|morvelin|H.265 decoder|decoder-video/x-h265",
           "gstreamer1.0-libav"};
  auto* menu = Find<QMenu>("PopupMenuFL");
  auto* install = menu->findChild<QAction*>("InstallMissingDecoders");
  ASSERT_NE(install, nullptr);
  const auto menuOffers = [&](int row) {
    form_->SelectRow(row);
    Q_EMIT LV()->customContextMenuRequested(LV()->visualRect(LV()->model()->index(row, 0)).center());
    const bool visible = install->isVisible();
    menu->hide();
    return visible;
  };
  EXPECT_TRUE(menuOffers(0));
  EXPECT_FALSE(menuOffers(1));

  std::vector<std::string> handed;
  bool installerTakes = true;
  form_->SetPluginInstaller([&](const std::vector<std::string>& details) {
    handed = details;
    return installerTakes;
  });
  form_->SelectRow(0);
  install->trigger();  // taken by the installer: no box
  EXPECT_EQ(handed, std::vector<std::string>{"gstreamer|1.0|morvelin|H.265 decoder|decoder-video/x-h265"});

  installerTakes = false;
  QString command, text;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QDialog*>(top); box && box->objectName() == "MissingDecodersBox" && box->isVisible()) {
        command = box->findChild<QLineEdit*>("InstallCommand")->text();
        text = box->findChild<QLabel*>("MissingDecodersText")->text();
        box->accept();
      }
  });
  install->trigger();
  EXPECT_EQ(command, "sudo apt-get install gstreamer1.0-libav");
  EXPECT_TRUE(text.endsWith("H.265 decoder")) << text.toStdString();
}

TEST_F(MainFormTest, ExportButtonWritesTheListWhereTheUserChose) {
  ChooseFiles({AddMediaFile("clip.avi", kClip)});
  test::SetLangText(TextId::kExportHeaderLine, "Titles");
  const auto csv = dir_.path() / "list.csv";
  Find<QPushButton>("ExpFileListBtn")->click();  // cancelled
  EXPECT_FALSE(std::filesystem::exists(csv));

  dialogs_->exportFile = QString::fromStdString(csv.string());
  Find<QPushButton>("ExpFileListBtn")->click();
  const std::vector<uint8_t> bytes = ReadFileBytes(csv);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, 8), "Titles\r\n");
  EXPECT_NE(text.find((dir_.path() / "clip.avi").string() + ";AVI;"), std::string::npos);

  // A full disk shows only when the data is flushed: it is said all the same.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::SetLangText(TextId::kExportNotWritten, "%s: %s");
  CapturedMessages messages;
  dialogs_->exportFile = QStringLiteral("/dev/full");
  Find<QPushButton>("ExpFileListBtn")->click();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "/dev/full: No space left on device");
}

// Every shipped language's captions fit their buttons and check boxes above the list, none on top of
// another; English keeps the designed places.
TEST_F(MainFormTest, EveryLanguagesCaptionsFitAboveTheList) {
  AppSettings().programFolder = MORVELIN_DATA_DIR;
  const char* buttons[] = {"SelFileBtn", "SelDirBtn", "OptionsBtn", "ExpFileListBtn", "AboutBtn", "CloseBtn"};
  const char* boxes[] = {"ChClearList", "ChSaveHeader", "ChHidePath", "ChScanRec", "ChSilent", "ChFastScan"};
  for (const char* language : {"Deutsch", "Fran\xC3\xA7" "ais", "Espa\xC3\xB1ol", "Portugu\xC3\xAA" "s", "English"}) {
    SCOPED_TRACE(language);
    AppSettings().languageName = language;
    ASSERT_EQ(LoadLanguage(), 0);
    std::vector<QWidget*> controls;
    for (const char* name : buttons) controls.push_back(Find<QWidget>(name));
    for (const char* name : boxes) controls.push_back(Find<QWidget>(name));
    for (QWidget* control : controls) {
      EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
      EXPECT_LE(control->geometry().right() + 8, form_->minimumWidth()) << control->objectName().toStdString();
      for (QWidget* other : controls)
        EXPECT_TRUE(other == control || !other->geometry().intersects(control->geometry()))
            << control->objectName().toStdString() << " meets " << other->objectName().toStdString();
    }
  }
  EXPECT_EQ(Find<QWidget>("SelFileBtn")->geometry(), QRect(8, 5, 86, 25));
  EXPECT_EQ(Find<QWidget>("ChClearList")->pos(), QPoint(286, 5));
  EXPECT_EQ(Find<QWidget>("ChFastScan")->pos(), QPoint(486, 41));
  EXPECT_EQ(form_->minimumWidth(), TMainForm::kMinWidth);
}

TEST_F(MainFormTest, LoadedLanguagePutsCaptionsHintsAndTheListFontInPlace) {
  AppSettings().programFolder = MORVELIN_DATA_DIR;
  AppSettings().languageName = "English";
  AppSettings().listFontName = "DejaVu Sans Mono";
  ASSERT_EQ(LoadLanguage(), 0);
  EXPECT_EQ(Find<QPushButton>("SelFileBtn")->text(), "Select &files");
  EXPECT_EQ(Find<QPushButton>("SelFileBtn")->toolTip(), "Select media files to analyse");
  EXPECT_EQ(Find<QCheckBox>("ChSilent")->text(), QString::fromStdString(LangText(TextId::kSilentCaption)));
  EXPECT_EQ(Find<QLineEdit>("VDetails")->placeholderText(), "Video details");
  EXPECT_EQ(Find<QPushButton>("AWebBtn")->text(), "Web");
  EXPECT_EQ(Find<QPushButton>("FWebBtn")->toolTip(), "Codec pack");
  EXPECT_EQ(Find<QTabWidget>("PageControl")->tabText(1), QString::fromStdString(LangText(TextId::kCodecsPageCaption)));
  EXPECT_EQ(LV()->font().family(), "DejaVu Sans Mono");
}

TEST_F(MainFormTest, BoundsAndCheckBoxesComeBackAtTheNextStart) {
  sys::MemoryRegistry registry;
  ASSERT_TRUE(registry.CreateKey(kSettingsRoot, kSettingsKey));
  form_->setGeometry(40, 30, 700, 480);
  for (const char* box : {"ChClearList", "ChScanRec", "ChSilent", "ChFastScan"}) Find<QCheckBox>(box)->click();
  LV()->header()->resizeSection(1, 150);
  form_->close();
  ASSERT_TRUE(SaveSettings(registry));

  form_.reset();
  ResetSettingsForTests();
  LoadSettings(registry, "/nowhere");
  form_ = std::make_unique<TMainForm>(list_, analysis_.services);
  list_.RefreshColumnHeaders(false);
  list_.ApplyStoredColumnWidths();
  form_->ApplyStoredBounds();
  form_->show();
  EXPECT_EQ(form_->geometry(), QRect(40, 30, 700, 480));
  EXPECT_EQ(LV()->header()->sectionSize(1), 150);
  const std::pair<const char*, bool> expected[] = {{"ChClearList", false}, {"ChScanRec", true}, {"ChSilent", true},
                                                   {"ChFastScan", true},   {"ChHidePath", false}, {"ChSaveHeader", false}};
  for (const auto& [box, checked] : expected) EXPECT_EQ(Find<QCheckBox>(box)->isChecked(), checked) << box;
  EXPECT_EQ(AppSettings().ChSilent, 1);

  // Bounds from a hand-edited file, or from screens that are gone: the window lands on this screen.
  MainWindowBounds() = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  form_->ApplyStoredBounds();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(form_->geometry())) << form_->geometry().x() << "," << form_->geometry().y() << " "
                                                  << form_->width() << "x" << form_->height();
  EXPECT_EQ(form_->size(), screen.size());
}

TEST_F(MainFormTest, ASecondStartHandsItsPathToThisWindowAndEnds) {
  Find<QCheckBox>("ChClearList")->click();
  ChooseFiles({AddMediaFile("first.avi", kSong)});
  const auto clip = AddMediaFile("clip one.avi", kClip);
  TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
  sys::SingleInstance first;
  first.SetReceiver([this](const QByteArray& message) { form_->ReceiveHandOff(message); });
  ASSERT_EQ(first.Start({}), sys::SingleInstance::Outcome::Listening);

  // The program itself, started in the file's folder with the file's bare name.
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((runtime.path() / "config").string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(env);
  second.setWorkingDirectory(QString::fromStdString(dir_.path().string()));
  second.start(MORVELIN_BINARY, {"clip one.avi"});
  QDeadlineTimer deadline(30000);
  while ((second.state() != QProcess::NotRunning || list_.RowCount() < 2) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  WaitForScan();
  qputenv("XDG_RUNTIME_DIR", savedRuntime);

  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1) << second.readAllStandardError().toStdString();
  ASSERT_EQ(list_.RowCount(), 2);  // added to what was there
  EXPECT_EQ(sys::ToNative(AppSettings().lastPath), clip.string());
  EXPECT_EQ(Caption(form_->SelectedRow()), QString::fromStdString(clip.string()));
  EXPECT_EQ(Details("VDetails"), "0.00 B, 0 kbps, 25.000 fps, 640x480, 4:3, XVID: Xvid - yes");
}

TEST_F(MainFormTest, ResizeRules) {
  const struct {
    QSize asked;
    int w, h;  // the client area the rules lay out
  } cases[] = {{{500, 150}, 632, 220}, {{632, 220}, 632, 220}, {{900, 600}, 900, 600}};
  for (const auto& c : cases) {
    form_->resize(c.asked);
    QApplication::processEvents();
    EXPECT_EQ(form_->size(), QSize(c.w, c.h));
    EXPECT_EQ(Find<QWidget>("PageControl")->geometry(), QRect(0, 0, c.w, c.h));
    EXPECT_EQ(LV()->geometry(), QRect(8, 62, c.w - 24, c.h - 162)) << c.w;
    const struct {
      const char* line;
      const char* web;
      int top;
    } details[] = {{"FDetails", "FWebBtn", c.h - 94}, {"VDetails", "VWebBtn", c.h - 74}, {"ADetails", "AWebBtn", c.h - 54}};
    for (const auto& d : details) {
      const QRect line = Find<QWidget>(d.line)->geometry();
      const QRect web = Find<QWidget>(d.web)->geometry();
      EXPECT_EQ(line.topLeft(), QPoint(8, d.top)) << d.line;
      EXPECT_EQ(line.width(), c.w - 64) << d.line;
      EXPECT_EQ(web.topLeft(), QPoint(c.w - 52, d.top + 1)) << d.web;
    }
    // The controls above the list stay where they are.
    EXPECT_EQ(Find<QWidget>("SelFileBtn")->pos(), QPoint(8, 5));
    EXPECT_EQ(Find<QWidget>("ChFastScan")->pos(), QPoint(486, 41));
  }
}

TEST_F(MainFormTest, LinksAndFilesOpenThroughTheDesktopAndFailuresSpeakUnlessSilent) {
  std::vector<std::vector<std::string>> launched;
  std::vector<sys::OpenFailed> openers;  // what each opener would call when it ends with a failure
  bool launcherWorks = true;
  sys::SetLauncher([&](const std::string&, const std::vector<std::string>& args, sys::OpenFailed failed) {
    launched.push_back(args);
    openers.push_back(std::move(failed));
    return launcherWorks;
  });
  ChooseFiles({AddMediaFile("clip.avi", kClip)});
  CapturedMessages messages;
  test::SetLangText(TextId::kCannotOpenLink, "cannot open");

  Find<QPushButton>("VWebBtn")->click();
  Find<QPushButton>("AWebBtn")->click();
  const QPoint onRow = LV()->visualRect(LV()->model()->index(0, 0)).center();
  QTest::mouseClick(LV()->viewport(), Qt::LeftButton, {}, onRow);
  QTest::mouseDClick(LV()->viewport(), Qt::LeftButton, {}, onRow);
  ASSERT_EQ(launched.size(), 3u);
  EXPECT_EQ(launched[0], std::vector<std::string>{"https://example.org/xvid"});
  EXPECT_EQ(launched[1], std::vector<std::string>{"https://example.org/MP3"});
  EXPECT_EQ(launched[2], std::vector<std::string>{(dir_.path() / "clip.avi").string()});
  EXPECT_TRUE(messages.messages.empty());

  // The desktop found no program for the file: its opener's exit status says so.
  openers[2]();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "cannot open");

  launcherWorks = false;
  Find<QPushButton>("FWebBtn")->click();
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[1].text, "cannot open");
  Find<QCheckBox>("ChSilent")->click();
  Find<QPushButton>("FWebBtn")->click();
  openers[0]();
  EXPECT_EQ(messages.messages.size(), 2u);
  sys::SetLauncher({});
}

TEST_F(MainFormTest, WithHidePathTheListShowsNamesButOpensAndCopiesTheWholePath) {
  std::vector<std::string> launched;
  sys::SetLauncher([&](const std::string&, const std::vector<std::string>& args, sys::OpenFailed) {
    launched.push_back(args.at(0));
    return true;
  });
  Find<QCheckBox>("ChHidePath")->click();
  const auto clip = AddMediaFile("sub/clip.avi", kClip);
  Media()["clip.avi"] = kClip;
  ChooseFiles({clip});
  EXPECT_EQ(Caption(0), "clip.avi");
  QDir::setCurrent(QString::fromStdString(dir_.path().string()));  // where the bare name is not

  const QPoint onRow = LV()->visualRect(LV()->model()->index(0, 0)).center();
  QTest::mouseClick(LV()->viewport(), Qt::LeftButton, {}, onRow);
  QTest::mouseDClick(LV()->viewport(), Qt::LeftButton, {}, onRow);
  EXPECT_EQ(launched, std::vector<std::string>{clip.string()});
  QTest::keyClick(LV(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(sys::ClipboardText(), clip.string());
  Find<QAction>("Copyinfotoclipboard")->trigger();
  EXPECT_TRUE(QString::fromStdString(sys::ClipboardText()).startsWith(QString::fromStdString(clip.string()) + "\r\n"));
  sys::SetLauncher({});
}

// Lets the window handle its events until the condition holds (or a generous time has passed).
bool EventsUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(20000);
  while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

std::vector<QMessageBox*> OpenBoxes() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes.push_back(box);
  return boxes;
}

TEST_F(MainFormTest, EscapeStopsAFolderScanThatKeepsTheWindowAlive) {
  for (int i = 0; i < 8; ++i) AddMediaFile("f" + std::to_string(i) + ".avi", kSong);
  dialogs_->folder = QString::fromStdString(dir_.path().string());
  form_->activateWindow();
  HoldRead(3);
  Find<QPushButton>("SelDirBtn")->click();
  WaitForHeldRead();
  // The third file is being read: the window handles its events and shows the rows so far.
  EXPECT_TRUE(form_->Busy());
  EXPECT_FALSE(Find<QPushButton>("SelFileBtn")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("OptionsBtn")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("CloseBtn")->isEnabled());
  EXPECT_TRUE(EventsUntil([&] { return list_.RowCount() == 2; }));
  EXPECT_EQ(Find<QLabel>("ScanProgress")->text(), "2 rows added");
  QTest::keyClick(LV(), Qt::Key_Escape);
  ReleaseRead();
  WaitForScan();
  EXPECT_EQ(ReadCount(), 3);        // no file after the one in flight was read
  EXPECT_EQ(list_.RowCount(), 2);   // and that one was dropped
  EXPECT_TRUE(Find<QPushButton>("SelFileBtn")->isEnabled());
  EXPECT_FALSE(Find<QLabel>("ScanProgress")->isVisible());
  EXPECT_EQ(form_->SelectedRow(), 0);
}

TEST_F(MainFormTest, AScanRaisesOneBoxThatStopsNothingAndKeepsTheRestOfItsMessages) {
  test::SetLangText(TextId::kFileError, "%s (file: %s)");
  test::SetLangText(TextId::kScanMessagesCount, "%d messages");
  // Files that no reader takes, each with a message that offers silence, around one that is read (and
  // so can be held), analysed in the order given.
  std::vector<sys::WidePath> paths;
  for (const char* name : {"a0.avi", "a1.avi", "b.avi", "c0.avi", "c1.avi", "c2.avi", "c3.avi"})
    paths.push_back(test::Wide(dir_.Write(name, Bytes().text("no media here").zeros(64)).string()));
  AddMediaFile("b.avi", kSong);
  form_->activateWindow();

  // The first message comes in a box while the scan goes on; the next ones wait in the status area.
  HoldRead(1);
  form_->ExecCmdLine(paths);
  WaitForHeldRead();
  ASSERT_TRUE(EventsUntil([&] { return form_->Messages().Count() == 2; }));
  ASSERT_EQ(OpenBoxes().size(), 1u);
  QMessageBox* box = OpenBoxes().front();
  EXPECT_TRUE(box->text().contains(QString::fromStdString((dir_.path() / "a0.avi").string())));
  EXPECT_TRUE(form_->Busy());
  EXPECT_EQ(Find<QPushButton>("ScanMessagesBtn")->text(), "2 messages");
  // Escape stops the scan also when the box has the focus, and leaves the box for its answer.
  box->activateWindow();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Escape);
  ReleaseRead();
  WaitForScan();
  EXPECT_EQ(form_->Messages().Count(), 2);  // nothing after b.avi
  EXPECT_EQ(list_.RowCount(), 0);           // and b.avi, in flight, dropped
  ASSERT_EQ(OpenBoxes().size(), 1u);
  EXPECT_FALSE(Find<QCheckBox>("ChSilent")->isChecked());

  // Cancel: silent mode on, as the box offered.
  OpenBoxes().front()->button(QMessageBox::Cancel)->click();
  EXPECT_TRUE(EventsUntil([] { return OpenBoxes().empty(); }));
  EXPECT_TRUE(Find<QCheckBox>("ChSilent")->isChecked());
  EXPECT_EQ(AppSettings().ChSilent, 1);

  // With silent mode off again, one answer ends the boxes of its scan: no box for the four after it.
  Find<QCheckBox>("ChSilent")->click();
  HoldRead(ReadCount() + 1);
  form_->ExecCmdLine(paths);
  WaitForHeldRead();
  ASSERT_TRUE(EventsUntil([] { return OpenBoxes().size() == 1; }));
  OpenBoxes().front()->button(QMessageBox::Ok)->click();
  ReleaseRead();
  WaitForScan();
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_FALSE(Find<QCheckBox>("ChSilent")->isChecked());  // OK leaves silent mode as it was
  EXPECT_EQ(list_.RowCount(), 1);
  ASSERT_EQ(form_->Messages().Count(), 6);
  EXPECT_EQ(Find<QPushButton>("ScanMessagesBtn")->text(), "6 messages");
  EXPECT_TRUE(Find<QPushButton>("ScanMessagesBtn")->isVisible());

  // The status area's count opens the list of them.
  Find<QPushButton>("ScanMessagesBtn")->click();
  auto* text = form_->findChild<QPlainTextEdit*>(QStringLiteral("ScanMessagesText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->document()->blockCount(), 6);
  EXPECT_TRUE(text->toPlainText().contains("c3.avi"));
}

TEST_F(MainFormTest, CommandLinePathsAreAnalysedAfterTheWindowShowsAndEscapeStopsThem) {
  const sys::WidePath folder = test::Wide(AddMediaFolder("folder", 3, kSong).string());
  const auto clip = AddMediaFile("clip.avi", kClip);
  const sys::WidePath missing = test::Wide((dir_.path() / "missing.avi").string());

  HoldRead(1);
  form_->PostCommandLine({folder, missing, test::Wide(clip.string())});
  EXPECT_EQ(list_.RowCount(), 0);  // nothing before the event loop runs
  WaitForHeldRead();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(Find<QLabel>("ScanProgress")->isVisible());
  ReleaseRead();
  WaitForScan();
  ASSERT_EQ(list_.RowCount(), 4);  // every path given, the one that does not exist let go
  EXPECT_EQ(form_->SelectedRow(), 0);
  EXPECT_EQ(sys::ToNative(AppSettings().lastPath), clip.string());

  // Escape during the folder: neither the rest of the folder nor the next path.
  list_.ClearList();
  form_->activateWindow();
  HoldRead(ReadCount() + 1);
  form_->PostCommandLine({folder, test::Wide(clip.string())});
  WaitForHeldRead();
  QTest::keyClick(LV(), Qt::Key_Escape);
  ReleaseRead();
  WaitForScan();
  EXPECT_EQ(list_.RowCount(), 0);
}

TEST_F(MainFormTest, AHandOffWithSeveralPathsAndADroppedFolderAreAnalysedWhole) {
  const auto folder = AddMediaFolder("folder", 2, kSong);
  const auto a = AddMediaFile("a b.avi", kSong);
  const auto clip = AddMediaFile("clip.avi", kClip);
  test::SetLangText(TextId::kMediaPageCaption, "&Media files");
  form_->ReceiveHandOff(QByteArray::fromStdString(HandOffText({a.string(), clip.string()}, "/")));
  WaitForScan();
  EXPECT_EQ(list_.RowCount(), 2);
  EXPECT_EQ(sys::ToNative(AppSettings().lastPath), clip.string());

  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
  // Qt hands a drop to the widget that accepted the drag's entry.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_.get(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_.get(), &drop);
  WaitForScan();
  EXPECT_EQ(list_.RowCount(), 4);  // the folder's two files
}

TEST_F(MainFormTest, WhileAScanRunsDeleteWaitsAndAHandOffComesAfterIt) {
  Find<QCheckBox>("ChClearList")->click();
  ChooseFiles({AddMediaFile("a.avi", kSong)});
  const auto scan = AddMediaFolder("scan", 3, kSong);
  const auto clip = AddMediaFile("clip.avi", kClip);
  dialogs_->folder = QString::fromStdString(scan.string());
  test::SetLangText(TextId::kMediaPageCaption, "&Media files");
  HoldRead(3);  // the second file of the scan
  Find<QPushButton>("SelDirBtn")->click();
  WaitForHeldRead();
  ASSERT_TRUE(EventsUntil([&] { return list_.RowCount() == 2; }));
  form_->SelectRow(0);
  QTest::keyClick(LV(), Qt::Key_Delete);
  form_->ReceiveHandOff(QByteArray::fromStdString("Morvelin: \"" + clip.string() + "\""));
  EXPECT_EQ(list_.RowCount(), 2);  // nothing deleted, nothing analysed in between
  ReleaseRead();
  // a.avi, the three of the scan, then the handed-off file
  ASSERT_TRUE(EventsUntil([&] { return list_.RowCount() == 5 && !form_->Busy(); }));
  EXPECT_EQ(Caption(form_->SelectedRow()), QString::fromStdString(clip.string()));
}

TEST_F(MainFormTest, QuitDuringAScanStopsItThenQuits) {
  for (int i = 0; i < 5; ++i) AddMediaFile("f" + std::to_string(i) + ".avi", kSong);
  dialogs_->folder = QString::fromStdString(dir_.path().string());
  HoldRead(2);
  Find<QPushButton>("SelDirBtn")->click();
  WaitForHeldRead();
  Find<QPushButton>("CloseBtn")->click();
  EXPECT_TRUE(form_->isVisible());  // until the scan has stopped
  ReleaseRead();
  WaitForScan();
  EXPECT_EQ(ReadCount(), 2);
  EXPECT_EQ(list_.RowCount(), 0);  // Quit cleared the list once the scan had stopped
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
}  // namespace mv::test
