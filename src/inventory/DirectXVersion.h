#pragma once
// Which DirectX version the system has: asked of the DirectX diagnostics provider, and when that
// gives no complete answer, read from the version resources of known system files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mv {

// A file version a.b.c.d as one number, a in the highest 16 bits.
constexpr uint64_t PackVersion(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  return uint64_t{a} << 48 | uint64_t{b} << 32 | uint64_t{c} << 16 | d;
}

// 1 when a is the later version, -1 when b is, 0 when they are equal.
int CompareVersion64(uint64_t a, uint64_t b);

// The file version from the fixed file information of the file's version resource; nothing when the
// file has no version resource or no fixed file information.
std::optional<uint64_t> ReadFixedFileVersion(const std::string& path);

// The diagnostics provider's answer; true only when major, minor and a non-empty letter were read.
bool ReadDxDiagVersion(uint32_t& major, uint32_t& minor, char& letter);

// The version found from the system folder's files by the table of known file versions; the last
// matching rule decides. Always true; 0, 0 and ' ' when nothing matched or there is no system folder.
bool ProbeDirectXFiles(uint32_t& major, uint32_t& minor, char& letter);

// The installed version: packed as (major << 16) + (minor << 8) + the letter's place in the alphabet
// ('a' = 1), 0 when none was found; and as text "9.0c" ("9.0" without a letter). Each output is filled
// only when given; the text is cut to textSize - 1 characters.
void DetectDirectXVersion(uint32_t* packed, char* text, size_t textSize);

}  // namespace mv
