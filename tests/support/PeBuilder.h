#pragma once
// Builds small PE files with a version resource, laid out the way linkers write them, for the
// version reader's tests.
#include <cstdint>
#include <vector>

#include "sys/VersionResource.h"

namespace mv::test {

// The VS_VERSIONINFO block of a resource (fixed information when fileVersion is set).
std::vector<uint8_t> VersionInfoBlock(const sys::VersionResource& resource);

// A PE image (PE32, or PE32+ when wide) with one section holding a resource directory whose
// RT_VERSION entry carries versionInfo.
std::vector<uint8_t> PeImage(const std::vector<uint8_t>& versionInfo, bool wide = false);

// Offsets of the parts of an image made by PeImage, for tests that damage them.
inline constexpr size_t kPeHeaderOffset = 0x40;
inline constexpr size_t kPeSectionOffset = 0x200;  // file offset of the resource section
inline constexpr size_t kPeVersionDataOffset = kPeSectionOffset + 0x58;

}  // namespace mv::test
