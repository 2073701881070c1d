/*
 * Gives the running program's path from the /proc/self/exe link; empty when it cannot be read.
 */
#include "sys/ProgramPath.h"

#include <filesystem>
#include <system_error>

namespace mv::sys {

std::string ProgramPath() {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace mv::sys
