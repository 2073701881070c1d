/*
 * Holds the registry tree in memory: three root nodes indexed by RegRoot, each key holding named
 * values and child keys in the order they were added. Key and value names compare ignoring ASCII
 * case. Every lookup splits the path with SplitKeyPath and walks down from the root, so a path
 * with an empty part finds nothing. Each change sets changed_, which Flush and Clear reset;
 * AllKeys walks the whole tree for saving.
 */
#include "sys/MemoryRegistry.h"

#include <algorithm>

namespace mv::sys {
namespace {

// Only A-Z fold to lower case; any other byte, UTF-8 included, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// String data is kept with one terminating zero: "ab" becomes 'a','b',0, data already ending in 0
// stays as it is, and empty data becomes a single 0.
RegValue Normalised(const RegValue& value) {
  RegValue out = value;
  if (out.type == RegType::Sz && (out.data.empty() || out.data.back() != 0)) out.data.push_back(0);
  return out;
}

}  // namespace

struct MemoryRegistry::Node {
  std::string name;
  std::vector<std::pair<std::string, RegValue>> values;
  std::vector<std::unique_ptr<Node>> children;

  // Linear search; CreateKey never adds a second child whose name matches an existing one.
  Node* Child(std::string_view childName) const {
    for (const auto& c : children)
      if (SameName(c->name, childName)) return c.get();
    return nullptr;
  }
  std::pair<std::string, RegValue>* Value(std::string_view valueName) {
    for (auto& v : values)
      if (SameName(v.first, valueName)) return &v;
    return nullptr;
  }
};

// An empty key gives no parts, which names the root itself; a\b gives "a","b".
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view key) {
  std::vector<std::string> parts;
  if (key.empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t end = key.find('\\', start);
    const std::string_view part = key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A doubled, leading or trailing backslash leaves an empty part and rejects the whole path.
    if (part.empty()) return std::nullopt;
    parts.emplace_back(part);
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Every method dereferences the roots, so Clear must make them before any other call.
MemoryRegistry::MemoryRegistry() { Clear(); }
MemoryRegistry::~MemoryRegistry() = default;

void MemoryRegistry::Clear() {
  // A fresh node per root drops the whole tree; the change flag is reset with it.
  for (auto& root : roots_) root = std::make_unique<Node>();
  changed_ = false;
}

// A missing part or a rejected path gives nullptr; an empty key gives the root.
const MemoryRegistry::Node* MemoryRegistry::Find(RegRoot root, std::string_view key) const {
  const auto parts = SplitKeyPath(key);
  if (!parts) return nullptr;
  const Node* node = roots_[static_cast<size_t>(root)].get();
  for (const std::string& part : *parts)
    if (!(node = node->Child(part))) return nullptr;
  return node;
}

MemoryRegistry::Node* MemoryRegistry::Find(RegRoot root, std::string_view key) {
  return const_cast<Node*>(static_cast<const MemoryRegistry*>(this)->Find(root, key));
}

bool MemoryRegistry::KeyExists(RegRoot root, std::string_view key) const { return Find(root, key) != nullptr; }

// Makes each missing key along the path and reuses existing ones; changed_ is set only when a key
// is made, and an empty key succeeds with no change.
bool MemoryRegistry::CreateKey(RegRoot root, std::string_view key) {
  const auto parts = SplitKeyPath(key);
  if (!parts) return false;
  Node* node = roots_[static_cast<size_t>(root)].get();
  for (const std::string& part : *parts) {
    Node* child = node->Child(part);
    if (!child) {
      node->children.push_back(std::make_unique<Node>());
      child = node->children.back().get();
      child->name = part;
      changed_ = true;
    }
    node = child;
  }
  return true;
}

bool MemoryRegistry::DeleteKey(RegRoot root, std::string_view key) {
  const auto parts = SplitKeyPath(key);
  if (!parts || parts->empty()) return false;  // a root cannot go
  Node* parent = roots_[static_cast<size_t>(root)].get();
  // Walks to the parent; a missing ancestor fails without creating anything.
  for (size_t i = 0; i + 1 < parts->size(); ++i)
    if (!(parent = parent->Child((*parts)[i]))) return false;
  auto& children = parent->children;
  const auto it = std::find_if(children.begin(), children.end(),
                               [&](const auto& c) { return SameName(c->name, parts->back()); });
  if (it == children.end()) return false;
  // Erasing the owning pointer frees the key's whole subtree with its values.
  children.erase(it);
  changed_ = true;
  return true;
}

// A missing key and a key without children both give an empty list.
std::vector<std::string> MemoryRegistry::SubKeyNames(RegRoot root, std::string_view key) const {
  std::vector<std::string> names;
  if (const Node* node = Find(root, key))
    for (const auto& c : node->children) names.push_back(c->name);
  return names;
}

std::vector<std::string> MemoryRegistry::ValueNames(RegRoot root, std::string_view key) const {
  std::vector<std::string> names;
  if (const Node* node = Find(root, key))
    for (const auto& v : node->values) names.push_back(v.first);
  return names;
}

std::optional<RegValue> MemoryRegistry::QueryValue(RegRoot root, std::string_view key, std::string_view name) const {
  const Node* node = Find(root, key);
  if (!node) return std::nullopt;
  for (const auto& v : node->values)
    if (SameName(v.first, name)) return v.second;
  return std::nullopt;
}

bool MemoryRegistry::SetValue(RegRoot root, std::string_view key, std::string_view name, const RegValue& value) {
  Node* node = Find(root, key);
  // Values go only into existing keys; a Dword must hold exactly four bytes, other types any size.
  if (!node || (value.type == RegType::Dword && value.data.size() != 4)) return false;
  // A name already present keeps its position and first spelling; only its type and data are
  // replaced.
  if (auto* existing = node->Value(name))
    existing->second = Normalised(value);
  else
    node->values.emplace_back(std::string(name), Normalised(value));
  // Set even when the new value equals the old one.
  changed_ = true;
  return true;
}

bool MemoryRegistry::DeleteValue(RegRoot root, std::string_view key, std::string_view name) {
  Node* node = Find(root, key);
  if (!node) return false;
  auto& values = node->values;
  const auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return SameName(v.first, name); });
  if (it == values.end()) return false;
  values.erase(it);
  changed_ = true;
  return true;
}

// There is nothing to write in memory, so this only clears the change flag.
bool MemoryRegistry::Flush() {
  changed_ = false;
  return true;
}

std::vector<MemoryRegistry::KeyView> MemoryRegistry::AllKeys() const {
  std::vector<KeyView> keys;
  // The lambda passes itself as self to recurse; parents come before children, and the paths run
  // "", "a", "a\b". Each KeyView points into the node's values, so it is valid only until the tree
  // changes.
  const auto walk = [&](auto&& self, RegRoot root, const Node& node, const std::string& path) -> void {
    keys.push_back({root, path, &node.values});
    for (const auto& c : node.children) self(self, root, *c, path.empty() ? c->name : path + "\\" + c->name);
  };
  // Each array index is cast back to its RegRoot, so the roots come in enum order.
  for (size_t r = 0; r < roots_.size(); ++r) walk(walk, static_cast<RegRoot>(r), *roots_[r], "");
  return keys;
}

}  // namespace mv::sys
