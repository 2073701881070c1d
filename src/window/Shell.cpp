#include "sys/Shell.h"

#include <filesystem>

#include <QProcess>
#include <QStringList>

namespace mv::sys {
namespace {

// The opener's process object lives until the opener ends (deleting it earlier would kill the opener,
// and with it a program the opener waits for); one still running when the program ends is left to run.
bool Start(const std::string& program, const std::vector<std::string>& args, OpenFailed failed) {
  auto* process = new QProcess;
  process->setProgram(QString::fromStdString(program));
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  process->setArguments(list);
  // Nothing to read from the opener: what it says goes where ours goes, and it reads nothing of ours.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                     if ((status != QProcess::NormalExit || exitCode != 0) && failed) failed();
                     process->deleteLater();
                   });
  process->start();
  if (process->waitForStarted()) return true;
  delete process;
  return false;
}

Launcher& CurrentLauncher() {
  static Launcher launcher = Start;
  return launcher;
}

constexpr char kOpener[] = "xdg-open";

}  // namespace

void SetLauncher(Launcher launcher) { CurrentLauncher() = launcher ? std::move(launcher) : Start; }

bool OpenLink(const std::string& address, OpenFailed failed) {
  // The opener reads a leading "-" as an option.
  if (address.empty() || address.front() == '-') return false;
  const bool hasScheme = address.find("://") != std::string::npos || address.rfind("mailto:", 0) == 0;
  return CurrentLauncher()(kOpener, {hasScheme ? address : "http://" + address}, std::move(failed));
}

bool OpenDocument(const WidePath& path, OpenFailed failed) {
  if (path.empty()) return false;
  // An absolute path never starts with "-", and resolves a bare name against the current folder
  // exactly as the opener would.
  const std::string native = ToNative(path);
  if (native.front() == '/') return CurrentLauncher()(kOpener, {native}, std::move(failed));
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  return !ec && CurrentLauncher()(kOpener, {(folder / native).string()}, std::move(failed));
}

}  // namespace mv::sys
