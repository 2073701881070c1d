// Finds the version resource in a PE file: DOS header -> PE header -> resource directory
// (type RT_VERSION -> first name -> first language) -> data entry, each step checked against the file.
#include <array>
#include <vector>

#include "sys/File.h"
#include "sys/VersionResource.h"

namespace mv::sys {
namespace {

// Matched only as a numeric ID: a top-level entry whose name has the top bit set is a string name
// and is skipped.
constexpr uint32_t kResourceTypeVersion = 16;  // RT_VERSION
// In an entry's offset, set when it leads to another directory and clear when it leads to a data
// entry.
constexpr uint32_t kSubdirectoryFlag = 0x80000000;
constexpr uint32_t kMaxSections = 96;           // the PE format's own limit
// Data truncates a larger resource to this size instead of refusing it.
constexpr uint32_t kMaxVersionData = 64 * 1024;  // real version resources take a few KB
// Caps the sum of a directory's two 16-bit entry counts, so a damaged header cannot ask for a
// large allocation.
constexpr uint32_t kMaxDirectoryEntries = 4096;

struct Section {
  uint32_t virtualAddress = 0;
  uint32_t virtualSize = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
};

struct DirectoryEntry {
  uint32_t name = 0;
  uint32_t offset = 0;
  bool IsSubdirectory() const { return (offset & kSubdirectoryFlag) != 0; }
  // The offset from the start of the resource directory, e.g. 0x80000018 gives 0x18 as a
  // subdirectory.
  uint32_t Target() const { return offset & ~kSubdirectoryFlag; }
};

// Byte-by-byte reads, so the result does not depend on the host's byte order; e.g. bytes 4D 5A
// give 0x5A4D.
uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t LE32(const uint8_t* p) { return LE16(p) | static_cast<uint32_t>(LE16(p + 2)) << 16; }

// Load must succeed before ReadRva, Directory or VersionData, which all rely on resourceRva_ and
// sections_.
class PeImage {
 public:
  explicit PeImage(File& file) : file_(file) {}

  bool ReadAt(uint64_t offset, void* out, size_t n) {
    // The range is checked by subtraction so that offset + n cannot overflow: with a 100-byte
    // file, offset 90 and n 16, 16 > 10 fails.
    if (offset > file_.Size() || n > file_.Size() - offset) return false;
    return file_.Seek(static_cast<int64_t>(offset), SeekOrigin::Begin) && file_.Read(out, n) == n;
  }

  // Reads the headers; false when the file is not a PE image with a resource directory.
  bool Load() {
    std::array<uint8_t, 64> dos{};
    if (!ReadAt(0, dos.data(), dos.size()) || dos[0] != 'M' || dos[1] != 'Z') return false;
    const uint32_t peOffset = LE32(&dos[0x3C]);
    std::array<uint8_t, 24> pe{};
    // The 4-byte signature followed by the 20-byte file header, whose section count is at 6 and
    // optional header size at 20.
    if (!ReadAt(peOffset, pe.data(), pe.size()) || LE32(pe.data()) != 0x00004550) return false;  // "PE\0\0"
    const uint16_t sectionCount = LE16(&pe[6]);
    const uint16_t optionalSize = LE16(&pe[20]);
    if (sectionCount == 0 || sectionCount > kMaxSections) return false;

    std::vector<uint8_t> optional(optionalSize);
    const uint64_t optionalOffset = uint64_t{peOffset} + pe.size();
    if (optionalSize < 2 || !ReadAt(optionalOffset, optional.data(), optional.size())) return false;
    const uint16_t magic = LE16(optional.data());
    size_t directories;
    if (magic == 0x10B) directories = 96;       // PE32
    else if (magic == 0x20B) directories = 112;  // PE32+
    else return false;
    constexpr size_t kResourceDirectory = 2;
    // Each directory is 8 bytes (address, size); for PE32 the resource entry lies at 96 + 16 =
    // 112. The 4 bytes before the array hold the directory count, which must exceed 2 for the
    // entry to exist.
    const size_t entryAt = directories + kResourceDirectory * 8;
    if (entryAt + 8 > optional.size() || LE32(&optional[directories - 4]) <= kResourceDirectory) return false;
    resourceRva_ = LE32(&optional[entryAt]);
    if (resourceRva_ == 0 || LE32(&optional[entryAt + 4]) == 0) return false;

    // The section table starts right after the optional header, 40 bytes per section.
    std::vector<uint8_t> table(size_t{sectionCount} * 40);
    if (!ReadAt(optionalOffset + optionalSize, table.data(), table.size())) return false;
    for (size_t i = 0; i < sectionCount; ++i) {
      const uint8_t* s = &table[i * 40];
      sections_.push_back({LE32(s + 12), LE32(s + 8), LE32(s + 16), LE32(s + 20)});
    }
    return true;
  }

  // Reads n bytes at a relative virtual address; they must lie in one section's file data.
  bool ReadRva(uint64_t rva, void* out, size_t n) {
    for (const Section& s : sections_) {
      if (rva < s.virtualAddress) continue;
      const uint64_t into = rva - s.virtualAddress;
      if (into + n <= s.rawSize) return ReadAt(uint64_t{s.rawOffset} + into, out, n);
    }
    return false;
  }

  std::optional<std::vector<DirectoryEntry>> Directory(uint32_t offset) {
    uint8_t header[16];
    if (!ReadRva(uint64_t{resourceRva_} + offset, header, sizeof header)) return std::nullopt;
    // Named entries, then ID entries; summed in 32 bits so the two counts cannot wrap.
    const uint32_t count = uint32_t{LE16(header + 12)} + LE16(header + 14);
    if (count > kMaxDirectoryEntries) return std::nullopt;
    std::vector<uint8_t> raw(size_t{count} * 8);
    if (!ReadRva(uint64_t{resourceRva_} + offset + sizeof header, raw.data(), raw.size())) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    for (uint32_t i = 0; i < count; ++i) entries.push_back({LE32(&raw[i * 8]), LE32(&raw[i * 8 + 4])});
    return entries;
  }

  // The bytes of the first version resource.
  std::optional<std::vector<uint8_t>> VersionData() {
    const auto types = Directory(0);
    if (!types) return std::nullopt;
    for (const DirectoryEntry& type : *types) {
      if ((type.name & kSubdirectoryFlag) || type.name != kResourceTypeVersion || !type.IsSubdirectory()) continue;
      const auto names = Directory(type.Target());
      if (!names) return std::nullopt;
      for (const DirectoryEntry& name : *names) {
        if (!name.IsSubdirectory()) continue;
        const auto languages = Directory(name.Target());
        if (!languages) return std::nullopt;
        for (const DirectoryEntry& language : *languages) {
          if (language.IsSubdirectory()) continue;
          // The first language's data is returned even when Data fails; no later entry is tried.
          return Data(language.Target());
        }
      }
    }
    return std::nullopt;
  }

 private:
  // A data entry holds the data's address at 0 and its size at 4. That address is an RVA of the
  // image, so it is read without adding resourceRva_.
  std::optional<std::vector<uint8_t>> Data(uint32_t entryOffset) {
    uint8_t entry[16];
    if (!ReadRva(uint64_t{resourceRva_} + entryOffset, entry, sizeof entry)) return std::nullopt;
    const uint32_t size = LE32(entry + 4);
    std::vector<uint8_t> data(size < kMaxVersionData ? size : kMaxVersionData);
    if (!ReadRva(LE32(entry), data.data(), data.size())) return std::nullopt;
    return data;
  }

  // Borrowed: the File must outlive the PeImage.
  File& file_;
  uint32_t resourceRva_ = 0;
  std::vector<Section> sections_;
};

}  // namespace

// Each step's failure gives nothing; no reason is reported.
std::optional<VersionResource> ReadFileVersionResource(const WidePath& path) {
  File file;
  if (!file.Open(path, nullptr)) return std::nullopt;
  PeImage image(file);
  if (!image.Load()) return std::nullopt;
  const auto data = image.VersionData();
  if (!data) return std::nullopt;
  return ParseVersionInfo(*data);
}

}  // namespace mv::sys
