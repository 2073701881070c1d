#include "sys/Shell.h"

#include <filesystem>

#include <QProcess>
#include <QStringList>

namespace mv::sys {
namespace {

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

Launcher& CurrentLauncher() {
  static Launcher launcher = StartDetached;
  return launcher;
}

constexpr char kOpener[] = "xdg-open";

}  // namespace

void SetLauncher(Launcher launcher) { CurrentLauncher() = launcher ? std::move(launcher) : StartDetached; }

bool OpenLink(const std::string& address) {
  // The opener reads a leading "-" as an option.
  if (address.empty() || address.front() == '-') return false;
  const bool hasScheme = address.find("://") != std::string::npos || address.rfind("mailto:", 0) == 0;
  return CurrentLauncher()(kOpener, {hasScheme ? address : "http://" + address});
}

bool OpenDocument(const WidePath& path) {
  if (path.empty()) return false;
  // An absolute path never starts with "-", and resolves a bare name against the current folder
  // exactly as the opener would.
  const std::string native = ToNative(path);
  if (native.front() == '/') return CurrentLauncher()(kOpener, {native});
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  return !ec && CurrentLauncher()(kOpener, {(folder / native).string()});
}

}  // namespace mv::sys
