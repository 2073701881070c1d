// Takes the README's picture: the main window under the offscreen platform, started as the program
// starts with the bundled samples on its command line, with its own settings (English, hide path,
// a few more columns, a roomier window) so the user's settings neither leak in nor change. With
// "codecs" it shows the codecs page with the installed video decoders instead.
//
//   morvelin_screenshot <output.png> <samples folder> [codecs]
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "app/ProgramMediaFramework.h"
#include "app/RunModes.h"
#include "settings/SettingsStore.h"
#include "sys/MemoryRegistry.h"
#include "ui/forms/MainForm.h"

int main(int argc, char** argv) {
  if (mv::IsFrameworkWorkerRun(argc, argv)) return mv::RunFrameworkWorker();  // the window's framework worker
  const bool codecsPage = argc == 4 && std::string_view(argv[3]) == "codecs";
  if (argc != 3 && !codecsPage) {
    std::fprintf(stderr, "usage: %s <output.png> <samples folder> [codecs]\n", argv[0]);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  qputenv("QT_QPA_PLATFORM", "offscreen");

  mv::sys::MemoryRegistry registry;
  registry.CreateKey(mv::kSettingsRoot, mv::kSettingsKey);
  auto set = [&](const char* name, const mv::sys::RegValue& value) {
    registry.SetValue(mv::kSettingsRoot, mv::kSettingsKey, name, value);
  };
  set("szLang", mv::sys::RegValue::String("English"));
  set("szFontName", mv::sys::RegValue::String("DejaVu Sans"));
  set("ChHidePath", mv::sys::RegValue::Dword(1));
  set("ChClearList", mv::sys::RegValue::Dword(1));
  const int32_t columns[9][2] = {{0, 170}, {31, 80}, {2, 114}, {4, 92}, {8, 80}, {14, 120}, {32, 70}, {34, 72}, {37, 120}};
  for (int k = 0; k < 9; ++k) {
    set(("colId" + std::to_string(k)).c_str(), mv::sys::RegValue::Dword(static_cast<uint32_t>(columns[k][0])));
    set(("colWidth" + std::to_string(k)).c_str(), mv::sys::RegValue::Dword(static_cast<uint32_t>(columns[k][1])));
  }
  const std::pair<const char*, uint32_t> bounds[] = {{"WindowLeft", 0}, {"WindowTop", 0}, {"WindowWidth", 960}, {"WindowHeight", 440}};
  for (const auto& [name, value] : bounds) set(name, mv::sys::RegValue::Dword(value));

  mv::WindowRunOptions options;
  options.programFolder = MORVELIN_DATA_DIR;
  options.registry = &registry;
  options.singleInstance = false;
  bool saved = false;
  options.started = [&](mv::TMainForm& form) {
    QTimer::singleShot(200, &form, [&] {
      form.SelectRow(0);
      if (codecsPage) form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
      QApplication::processEvents();
      saved = form.grab().save(output, "PNG");
      QApplication::quit();
    });
  };
  mv::RunWindow({mv::sys::FromNative(argv[2])}, options);
  if (!saved) std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}
