#pragma once
// A chain of folders whose full path is longer than PATH_MAX, made (and removed) one folder at a time
// relative to its parent, as no single path can name its bottom. Its bottom folder holds deep.avi,
// the twelve bytes of an AVI file's signature.
#include <filesystem>
#include <string>
#include <vector>

namespace mv::test {

class DeepChain {
 public:
  DeepChain(const std::filesystem::path& root, int levels);
  ~DeepChain();
  DeepChain(const DeepChain&) = delete;
  DeepChain& operator=(const DeepChain&) = delete;

  std::string Folder() const { return path_; }
  std::string File() const { return path_ + "/deep.avi"; }

 private:
  std::vector<int> fds_;
  std::vector<std::string> names_;
  std::string path_;
};

}  // namespace mv::test
