// Takes the README's pictures: the main window under the offscreen platform, started as the program
// starts with the bundled samples on its command line, with its own settings (hide path, a few more
// columns, a roomier window) so the user's settings neither leak in nor change.
//
//   morvelin_screenshot <output.png> <samples folder> [view [filter]]
//
// view: "main" (the default) the media files page in English; "german" the same in German; "dark"
// the same under a dark palette; "about-dark" the About dialog under a dark palette; "codecs" the
// codecs page with the installed video decoders, the rows that contain filter when one is given.
// The "desktop-" views run on the display they are given (an X server with a window manager) with
// the settings of a first start and take the whole screen, window frames included, once the first
// message's box was answered: "desktop-fresh" the folder analysed, "desktop-messages" the same with
// the list of its messages open, "desktop-about" the About dialog over the window; "desktop-streams"
// takes the settings of a first start but the columns of the languages, subtitles and HDR, selects
// the first file and opens the details drop-down with its streams; "desktop-missing-decoders" the
// answer to "Install missing decoders…" for the first file where the desktop has no plugin installer
// (run it with a GStreamer that lacks a decoder the file needs).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QLineEdit>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/ProgramFrameworkModule.h"
#include "app/ProgramMediaFramework.h"
#include "app/RunModes.h"
#include "settings/SettingsStore.h"
#include "sys/MemoryRegistry.h"
#include "window/MainForm.h"
#include "window/ScanMessages.h"

namespace {

// A dark palette as dark desktop themes have it: light text on dark grey, a light blue for links.
void UseDarkPalette() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette dark;
  const QColor window(45, 45, 48), base(30, 30, 32), text(225, 225, 225), disabled(130, 130, 130);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::ToolTipBase, window);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::PlaceholderText, disabled);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Link, QColor(110, 180, 255));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, disabled);
  QApplication::setPalette(dark);
}

}  // namespace

int main(int argc, char** argv) {
  mv::SetFrameworkModuleFile(MORVELIN_GSTREAMER_MODULE);  // GStreamer: the built module
  if (mv::IsFrameworkWorkerRun(argc, argv)) return mv::RunFrameworkWorker();  // the window's framework worker
  const std::string_view view = argc >= 4 ? argv[3] : "main";
  const bool streams = view == "desktop-streams";
  const bool desktop = view == "desktop-fresh" || view == "desktop-messages" || view == "desktop-about" || streams ||
                       view == "desktop-missing-decoders";
  const bool known = desktop || view == "main" || view == "german" || view == "dark" || view == "about-dark" || view == "codecs";
  if (argc < 3 || argc > 5 || !known || (argc == 5 && view != "codecs")) {
    std::fprintf(stderr, "usage: %s <output.png> <samples folder> [main|german|dark|about-dark|codecs [filter]|"
                 "desktop-fresh|desktop-messages|desktop-about|desktop-streams|desktop-missing-decoders]\n", argv[0]);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  const QString filter = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
  if (!desktop) qputenv("QT_QPA_PLATFORM", "offscreen");

  mv::sys::MemoryRegistry registry;
  // A first start has no settings; the streams' picture has its columns.
  if (!desktop || streams) registry.CreateKey(mv::kSettingsRoot, mv::kSettingsKey);
  auto set = [&](const char* name, const mv::sys::RegValue& value) {
    registry.SetValue(mv::kSettingsRoot, mv::kSettingsKey, name, value);
  };
  set("szLang", mv::sys::RegValue::String(view == "german" ? "Deutsch" : "English"));
  set("szFontName", mv::sys::RegValue::String("DejaVu Sans"));
  set("ChHidePath", mv::sys::RegValue::Dword(1));
  set("ChClearList", mv::sys::RegValue::Dword(1));
  const int32_t pageColumns[9][2] = {{0, 170}, {31, 80}, {2, 114}, {4, 92}, {8, 80}, {14, 120}, {32, 70}, {34, 72}, {37, 120}};
  const int32_t streamColumns[9][2] = {{0, 150}, {31, 70}, {2, 100}, {4, 80}, {14, 100}, {38, 110}, {39, 90}, {40, 50}, {37, 120}};
  const auto& columns = streams ? streamColumns : pageColumns;
  for (int k = 0; k < 9; ++k) {
    set(("colId" + std::to_string(k)).c_str(), mv::sys::RegValue::Dword(static_cast<uint32_t>(columns[k][0])));
    set(("colWidth" + std::to_string(k)).c_str(), mv::sys::RegValue::Dword(static_cast<uint32_t>(columns[k][1])));
  }
  const std::pair<const char*, uint32_t> bounds[] = {{"WindowLeft", 0}, {"WindowTop", 0}, {"WindowWidth", 960}, {"WindowHeight", 440}};
  for (const auto& [name, value] : bounds) set(name, mv::sys::RegValue::Dword(value));

  mv::WindowRunOptions options;
  options.programFolder = MORVELIN_DATA_DIR;
  options.registry = &registry;
  bool saved = false;
  options.singleInstance = false;
  options.started = [&](mv::TMainForm& form) {
    if (desktop) {
      static std::function<void()> whenIdle;
      whenIdle = [&] {
        if (form.Busy()) {
          QTimer::singleShot(100, &form, whenIdle);
          return;
        }
        // The first message's box answered: the rest wait in the status area.
        if (QMessageBox* box = form.Messages().Box()) box->button(QMessageBox::Ok)->click();
        if (view == "desktop-messages") {
          form.findChild<QPushButton*>(QStringLiteral("ScanMessagesBtn"))->click();
        } else if (view == "desktop-about") {
          form.findChild<QPushButton*>(QStringLiteral("AboutBtn"))->setFocus();
          auto* about = form.findChild<QDialog*>(QStringLiteral("AboutForm"));
          about->show();
        } else if (streams) {
          form.SelectRow(0);
          form.findChild<QComboBox*>(QStringLiteral("ADetails"))->showPopup();
        } else if (view == "desktop-missing-decoders") {
          form.SetPluginInstaller({});  // the box, whatever this desktop has
          form.SelectRow(0);
          // The box is modal: it opens once the picture's timer below is set.
          QTimer::singleShot(0, &form, [&form] {
            form.findChild<QAction*>(QStringLiteral("InstallMissingDecoders"))->trigger();
          });
        }
        // Time for the window manager to frame and place what just opened.
        QTimer::singleShot(1500, &form, [&] {
          saved = form.screen()->grabWindow(0).save(output, "PNG");
          QApplication::quit();
        });
      };
      QTimer::singleShot(300, &form, whenIdle);
      return;
    }
    if (view == "dark" || view == "about-dark") UseDarkPalette();
    // The window analyses the folder once it shows; the picture is taken when that is done.
    static std::function<void()> whenIdle;
    whenIdle = [&] {
      if (form.Busy()) {
        QTimer::singleShot(100, &form, whenIdle);
        return;
      }
      form.resize(960, 440);  // wider than the offscreen platform's screen, which the start fits it to
      form.SelectRow(0);
      QWidget* shown = &form;
      if (view == "codecs") {
        form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        form.PageCodecs()->findChild<QLineEdit*>(QStringLiteral("CodecFilter"))->setText(filter);
      } else if (view == "about-dark") {
        auto* about = form.findChild<QDialog*>(QStringLiteral("AboutForm"));
        about->show();
        shown = about;
      }
      QApplication::processEvents();
      saved = shown->grab().save(output, "PNG");
      QApplication::quit();
    };
    QTimer::singleShot(200, &form, whenIdle);
  };
  mv::RunWindow({mv::sys::FromNative(argv[2])}, options);
  if (!saved) std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}
