/*
 * Builds a version resource and a PE image around it in memory. Block is the recursive unit: it
 * lays out a header, a UTF-16 key, a value and its children with four-byte padding, then fills in
 * its 16-bit size fields once the total is known. VersionInfoBlock nests string tables and
 * translations under the root block. PeImage places that result at a fixed offset in a one-section
 * image whose header fields point to it.
 */
#include "support/PeBuilder.h"

#include "support/TestSupport.h"

namespace mv::test {
namespace {

void Pad4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void AppendUtf16z(std::vector<uint8_t>& out, const std::string& text) {
  for (char16_t c : sys::FromNative(text)) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
}

// One block: header, key, value, children, each part aligned to four bytes from the block's start.
std::vector<uint8_t> Block(const std::string& key, const std::vector<uint8_t>& value, uint16_t valueLength,
                           uint16_t type, const std::vector<std::vector<uint8_t>>& children) {
  // Six zero bytes reserve the header until the size is known. For key "Translation" with a
  // four-byte value: 6 bytes plus 24 bytes of key gives 30, padded to 32, plus 4 gives a length of
  // 36, with no padding after the last part.
  std::vector<uint8_t> out(6, 0);
  AppendUtf16z(out, key);
  Pad4(out);
  out.insert(out.end(), value.begin(), value.end());
  for (const auto& child : children) {
    Pad4(out);
    out.insert(out.end(), child.begin(), child.end());
  }
  PutU16(out, 0, static_cast<uint32_t>(out.size()));
  PutU16(out, 2, valueLength);
  PutU16(out, 4, type);
  return out;
}

}  // namespace

std::vector<uint8_t> VersionInfoBlock(const sys::VersionResource& resource) {
  std::vector<uint8_t> fixed;
  if (resource.fileVersion) {
    const uint64_t v = *resource.fileVersion;
    // The 64-bit version is written as its high then its low 32 bits, and that pair appears twice.
    fixed = Bytes().u32(0xFEEF04BD).u32(0x00010000).u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v))
                .u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)).u32(0x3F).u32(0).u32(0x40004)
                .u32(2).u32(0).u32(0).u32(0);
  }
  std::vector<std::vector<uint8_t>> sections;
  if (!resource.stringTables.empty()) {
    std::vector<std::vector<uint8_t>> tables;
    for (const auto& table : resource.stringTables) {
      std::vector<std::vector<uint8_t>> strings;
      for (const auto& s : table.strings) {
        std::vector<uint8_t> value;
        AppendUtf16z(value, s.value);
        // String values give their length in UTF-16 units including the terminator: "1.0" is 8
        // bytes, so 4. Translation, below, gives its length in bytes.
        strings.push_back(Block(s.name, value, static_cast<uint16_t>(value.size() / 2), 1, {}));
      }
      tables.push_back(Block(table.key, {}, 0, 1, strings));
    }
    sections.push_back(Block("StringFileInfo", {}, 0, 1, tables));
  }
  if (!resource.translations.empty()) {
    Bytes value;
    for (const auto& t : resource.translations) value.u16(t.language).u16(t.codePage);
    sections.push_back(Block("VarFileInfo", {}, 0, 1,
                             {Block("Translation", value, static_cast<uint16_t>(value.size()), 0, {})}));
  }
  return Block("VS_VERSION_INFO", fixed, static_cast<uint16_t>(fixed.size()), 0, sections);
}

std::vector<uint8_t> PeImage(const std::vector<uint8_t>& versionInfo, bool wide) {
  constexpr uint32_t kSectionRva = 0x1000;
  // Resource directory: type 16 -> name 1 -> language 0x409 -> data entry -> data at 0x58.
  Bytes rsrc;
  // Each level is 12 zero bytes, a zero named count, an id count of 1 and one 8-byte entry, 24
  // bytes in all. The levels therefore start at 0, 0x18 and 0x30, and the 16-byte data entry at
  // 0x48 ends at 0x58. The high bit on an offset marks a subdirectory.
  rsrc.zeros(12).u16(0).u16(1).u32(16).u32(0x80000018);
  rsrc.zeros(12).u16(0).u16(1).u32(1).u32(0x80000030);
  rsrc.zeros(12).u16(0).u16(1).u32(0x409).u32(0x48);
  // The data RVA maps back to file offset 0x1058 - 0x1000 + 0x200 = 0x258, which is
  // kPeVersionDataOffset.
  rsrc.u32(kSectionRva + 0x58).u32(static_cast<uint32_t>(versionInfo.size())).u32(0).u32(0);
  rsrc.zeros(0x58 - rsrc.size()).append(versionInfo);
  // Rounds up to a multiple of 0x200; for example, 0x158 bytes become 0x200.
  const auto rawSize = static_cast<uint32_t>((rsrc.size() + 0x1FF) & ~size_t{0x1FF});
  rsrc.zeros(rawSize - rsrc.size());

  const uint16_t optionalSize = wide ? 240 : 224;
  // The data directories start 96 bytes into a PE32 optional header and 112 into a PE32+ one. The
  // resource entry is the third directory, with its RVA at +16 and its size at +20, each written
  // as two 16-bit halves.
  const size_t directories = wide ? 112 : 96;
  Bytes image;
  // "MZ" plus 0x3A zeros brings the image to 0x3C, where the header offset goes; the image then
  // ends exactly at kPeHeaderOffset.
  image.text("MZ").zeros(0x3A).u32(kPeHeaderOffset);
  image.text("PE").u16(0).u16(wide ? 0x8664 : 0x14C).u16(1).u32(0).u32(0).u32(0).u16(optionalSize).u16(0x2102);
  std::vector<uint8_t> optional(optionalSize, 0);
  PutU16(optional, 0, wide ? 0x20B : 0x10B);
  PutU16(optional, directories - 4, 16);  // NumberOfRvaAndSizes
  PutU16(optional, directories + 16, kSectionRva & 0xFFFF);
  PutU16(optional, directories + 18, kSectionRva >> 16);
  PutU16(optional, directories + 20, rawSize & 0xFFFF);
  PutU16(optional, directories + 22, rawSize >> 16);
  image.append(optional);
  image.text(".rsrc").zeros(3).u32(rawSize).u32(kSectionRva).u32(rawSize).u32(kPeSectionOffset).zeros(12).u32(0x40000040);
  // The headers end at 0x160 for PE32 and 0x170 for PE32+, so zeros fill the gap up to the section
  // at 0x200.
  image.zeros(kPeSectionOffset - image.size()).append(rsrc);
  return image.data();
}

}  // namespace mv::test
