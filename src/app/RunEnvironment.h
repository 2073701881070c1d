#pragma once
// What every run sets up before the start-up sequence: the settings store (the user's, unless the
// caller brings one), the installation's entry in it, and the analysis' readers and services.
#include <memory>
#include <string>

#include "sys/Registry.h"

namespace mv {

class RunEnvironment {
 public:
  // programFolder: the folder of the program's data, registered as the installation's folder.
  // registry: the store to use; nullptr for the user's settings file.
  explicit RunEnvironment(const std::string& programFolder, sys::Registry* registry = nullptr);
  ~RunEnvironment();  // the store is detached again
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;

  sys::Registry& Registry() { return *registry_; }

 private:
  std::unique_ptr<sys::Registry> userRegistry_;
  sys::Registry* registry_;
};

}  // namespace mv
