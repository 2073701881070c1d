// The main window's run: one window per user, the same start-up as the batch run, then the event
// loop until the user quits; the settings are written when the window goes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <optional>

#include "app/RunEnvironment.h"
#include "app/RunModes.h"
#include "settings/SettingsStore.h"
#include "window/QtMessageService.h"
#include "window/SingleInstance.h"
#include "window/AboutForm.h"
#include "window/DisplayCheck.h"
#include "window/CodecsPageForm.h"
#include "list/FileList.h"
#include "window/HandOff.h"
#include "window/MainForm.h"
#include "window/OptionsForm.h"
#include "app/Startup.h"

namespace mv {
namespace {

// The hand-off message of this start: its arguments, paths made absolute against this folder.
QByteArray HandOffMessage(const std::vector<sys::WidePath>& args) {
  std::vector<std::string> nativeArgs;
  for (const sys::WidePath& arg : args) nativeArgs.push_back(sys::ToNative(arg));
  return QByteArray::fromStdString(HandOffText(nativeArgs, QFile::encodeName(QDir::currentPath()).toStdString()));
}

}  // namespace

int RunWindow(const std::vector<sys::WidePath>& args, const WindowRunOptions& options) {
  // Qt would abort without a display; say what to use instead and end as a start-up error does.
  if (const auto noDisplay = NoDisplayText(ThisProcessDisplayEnvironment())) {
    std::fputs(noDisplay->c_str(), stderr);
    return kExitBySwitchOrError;
  }
  static int argc = 1;
  static char programName[] = "morvelin";
  static char* argv[] = {programName, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Morvelin"));
  // Ties the window to the installed morvelin.desktop: the desktop shows its name and icon for it.
  QGuiApplication::setDesktopFileName(QStringLiteral("morvelin"));

  sys::SingleInstance instance;
  if (options.singleInstance && instance.Start(HandOffMessage(args)) == sys::SingleInstance::Outcome::HandedOff)
    return 1;

  RunEnvironment environment(options.programFolder, options.registry);
  sys::QtMessageService messages;
  sys::SetMessageService(&messages);
  struct RestoreMessages {
    ~RestoreMessages() { sys::SetMessageService(nullptr); }
  } restoreMessages;

  FileList list;
  std::optional<TOptionsForm> optionsForm;  // outlives the window whose button it serves
  TMainForm form(list, environment.Analysis());
  const StartupResult startup = BuildMainState(list, args, options.programFolder, environment.Analysis());
  if (startup.endProgram) return startup.exitCode;

  // Building the Options dialog applies the language once more, which names the column headers.
  optionsForm.emplace(list);
  optionsForm->ServeOptionsButton(form);
  // The codecs page gathers the inventory the first time it is shown.
  TCodecsPage codecsPage(form.PageCodecs(), [&form](QWidget* parent, const QString& proposedName) {
    return form.Dialogs().ChooseExportFile(parent, proposedName);
  });
  TAboutForm about(&form);
  form.SetAboutDialog([&about] { about.Open(); });
  form.FollowLanguage([&codecsPage, &about] {
    codecsPage.ApplyLanguageTexts();
    about.ApplyLanguageTexts();
  });
  form.ShowCheckBoxStates();
  form.ApplyStoredBounds();
  instance.SetReceiver([&form](const QByteArray& message) { form.ReceiveHandOff(message); });
  form.show();
  form.PostCommandLine(startup.paths);
  if (options.started) options.started(form);
  QApplication::exec();

  form.StoreBounds();
  SaveSettings(environment.Registry());
  return 0;
}

}  // namespace mv
