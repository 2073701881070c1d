#include "app/ProgramModules.h"

#include <filesystem>

namespace mv {

std::vector<std::string> ModuleCandidates(const std::string& executablePath, const std::string& fileName) {
  if (executablePath.empty()) return {};
  const std::filesystem::path executableFolder = std::filesystem::path(executablePath).parent_path();
  // MORVELIN_INSTALLED_MODULES is the installed module folder relative to the installed bin/ folder.
  return {(executableFolder / fileName).lexically_normal().string(),
          (executableFolder / MORVELIN_INSTALLED_MODULES / fileName).lexically_normal().string()};
}

}  // namespace mv
