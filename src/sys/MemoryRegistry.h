#pragma once
// The settings store held in memory: the tree of keys and values itself. Tests use it as it is; the
// file-backed store adds loading and saving.
#include <array>
#include <memory>

#include "sys/Registry.h"

namespace mv::sys {

class MemoryRegistry : public Registry {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;

  bool KeyExists(RegRoot root, std::string_view key) const override;
  bool CreateKey(RegRoot root, std::string_view key) override;
  bool DeleteKey(RegRoot root, std::string_view key) override;
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view key) const override;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view key) const override;
  std::optional<RegValue> QueryValue(RegRoot root, std::string_view key, std::string_view name) const override;
  bool SetValue(RegRoot root, std::string_view key, std::string_view name, const RegValue& value) override;
  bool DeleteValue(RegRoot root, std::string_view key, std::string_view name) override;
  bool Flush() override;

  // Every key in the order of a walk from the roots (parents first, then children in the order they
  // were made), with its values in the order they were first set. For saving.
  struct KeyView {
    RegRoot root;
    std::string path;  // "" for the root itself
    const std::vector<std::pair<std::string, RegValue>>* values;
  };
  std::vector<KeyView> AllKeys() const;

  // Empties the store.
  void Clear();

 protected:
  bool Changed() const { return changed_; }
  void MarkStored() { changed_ = false; }

 private:
  struct Node;
  const Node* Find(RegRoot root, std::string_view key) const;
  Node* Find(RegRoot root, std::string_view key);

  std::array<std::unique_ptr<Node>, 3> roots_;
  bool changed_ = false;
};

// The parts of a key path; nothing when a part is empty ("a\\b", a leading or trailing "\").
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view key);

}  // namespace mv::sys
