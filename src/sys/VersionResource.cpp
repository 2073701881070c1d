#include "sys/VersionResource.h"

#include <strings.h>

namespace mv::sys {
namespace {

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr size_t kFixedInfoSize = 52;
constexpr size_t kBlockHeaderSize = 6;  // wLength, wValueLength, wType
constexpr uint16_t kTextValue = 1;

size_t AlignTo4(size_t n) { return (n + 3) & ~size_t{3}; }

// One node of the version information tree; every offset lies inside the data it was read from.
struct Block {
  std::string key;
  uint16_t valueLength = 0;
  uint16_t type = 0;
  size_t valueStart = 0;
  size_t end = 0;  // one past the block, never past its parent
  size_t ValueEnd() const {
    const size_t bytes = type == kTextValue ? size_t{valueLength} * 2 : valueLength;
    return valueStart + bytes < end ? valueStart + bytes : end;
  }
  size_t ChildrenStart() const { return AlignTo4(ValueEnd()); }
};

class BlockReader {
 public:
  explicit BlockReader(std::span<const uint8_t> data) : data_(data) {}

  uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] | data_[at + 1] << 8); }
  uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }

  // UTF-16 text from start up to its terminator or limit; *after receives the position past the
  // terminator, or nothing is returned when there is none before limit.
  std::optional<std::string> Text(size_t start, size_t limit, size_t* after) const {
    std::u16string text;
    for (size_t at = start; at + 2 <= limit; at += 2) {
      const char16_t c = U16(at);
      if (c == 0) {
        if (after) *after = at + 2;
        return ToNative(text);
      }
      text += c;
    }
    return std::nullopt;
  }

  std::optional<Block> ReadBlock(size_t at, size_t limit) const {
    if (at + kBlockHeaderSize > limit) return std::nullopt;
    const uint16_t length = U16(at);
    if (length < kBlockHeaderSize) return std::nullopt;
    Block block;
    block.end = at + length < limit ? at + length : limit;
    block.valueLength = U16(at + 2);
    block.type = U16(at + 4);
    size_t afterKey = 0;
    auto key = Text(at + kBlockHeaderSize, block.end, &afterKey);
    if (!key) return std::nullopt;
    block.key = std::move(*key);
    block.valueStart = AlignTo4(afterKey) < block.end ? AlignTo4(afterKey) : block.end;
    return block;
  }

  // Calls visit for each child of parent until the children end or one cannot be read.
  template <typename Visit>
  void ForEachChild(const Block& parent, Visit visit) const {
    size_t at = parent.ChildrenStart();
    while (auto child = ReadBlock(at, parent.end)) {
      visit(*child);
      at = AlignTo4(child->end);
    }
  }

 private:
  std::span<const uint8_t> data_;
};

}  // namespace

std::optional<std::string> VersionResource::QueryString(std::string_view tableKey, std::string_view name) const {
  for (const VersionStringTable& table : stringTables) {
    if (table.key.size() != tableKey.size() ||
        ::strncasecmp(table.key.data(), tableKey.data(), tableKey.size()) != 0)
      continue;
    for (const VersionString& s : table.strings)
      if (s.name == name) return s.value;
  }
  return std::nullopt;
}

std::optional<VersionResource> ParseVersionInfo(std::span<const uint8_t> data) {
  const BlockReader reader(data);
  const auto root = reader.ReadBlock(0, data.size());
  if (!root || root->key != "VS_VERSION_INFO") return std::nullopt;

  VersionResource resource;
  if (root->valueLength >= kFixedInfoSize && root->valueStart + kFixedInfoSize <= root->end &&
      reader.U32(root->valueStart) == kFixedInfoSignature) {
    resource.fileVersion = uint64_t{reader.U32(root->valueStart + 8)} << 32 | reader.U32(root->valueStart + 12);
  }
  reader.ForEachChild(*root, [&](const Block& section) {
    if (section.key == "StringFileInfo") {
      reader.ForEachChild(section, [&](const Block& table) {
        VersionStringTable& out = resource.stringTables.emplace_back();
        out.key = table.key;
        reader.ForEachChild(table, [&](const Block& entry) {
          // The value runs to its terminator: compilers disagree on whether wValueLength counts
          // characters or bytes, so it is not trusted here.
          auto value = reader.Text(entry.valueStart, entry.end, nullptr);
          out.strings.push_back({entry.key, value.value_or(std::string())});
        });
      });
    } else if (section.key == "VarFileInfo") {
      reader.ForEachChild(section, [&](const Block& var) {
        if (var.key != "Translation") return;
        for (size_t at = var.valueStart; at + 4 <= var.ValueEnd(); at += 4)
          resource.translations.push_back({reader.U16(at), reader.U16(at + 2)});
      });
    }
  });
  return resource;
}

}  // namespace mv::sys
