#pragma once
// The DirectX diagnostics provider: the system information it reports about the DirectX version.
// Linux has no DirectX, so none is installed there and the inventory falls back to probing files;
// tests install one that answers from a table.
#include <cstdint>
#include <optional>
#include <string>

namespace mv::sys {

// The values of the provider's "DxDiag_SystemInfo" container; each is present only when it came
// back with the expected type.
struct DxDiagSystemInfo {
  std::optional<uint32_t> major;       // "dwDirectXVersionMajor"
  std::optional<uint32_t> minor;       // "dwDirectXVersionMinor"
  std::optional<std::string> letter;   // "szDirectXVersionLetter"
};

class DxDiagProvider {
 public:
  virtual ~DxDiagProvider() = default;
  // Nothing when the provider or its system information container cannot be obtained.
  virtual std::optional<DxDiagSystemInfo> SystemInfo() = 0;
};

// The provider in use, or nullptr when the system has none (the Linux default).
DxDiagProvider* CurrentDxDiagProvider();
// Installs a provider (nullptr removes it). The caller keeps ownership.
void SetDxDiagProvider(DxDiagProvider* provider);

}  // namespace mv::sys
