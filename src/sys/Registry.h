#pragma once
// The settings store: keys under three roots, each key holding named, typed values. Key names are
// paths with "\" between the parts, matched without regard to ASCII case; value names likewise, the
// empty name being the key's default value.
//
// Changes are held in memory until Flush(), which a user of a key calls when it is done with the key,
// so a series of writes is stored at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/WidePath.h"

namespace mv::sys {

enum class RegRoot { LocalMachine, ClassesRoot, CurrentUser };
enum class RegType : uint32_t { Sz = 1, Binary = 3, Dword = 4 };

struct RegValue {
  RegType type = RegType::Binary;
  // As the narrow interface returns it: a string's text followed by its terminating NUL, a number's
  // four bytes little-endian.
  std::vector<uint8_t> data;

  static RegValue String(std::string_view text);
  // Stored as narrow text; WideData gives it back as UTF-16.
  static RegValue WideString(std::u16string_view text);
  static RegValue Dword(uint32_t value);
  static RegValue Binary(std::vector<uint8_t> bytes);

  // The data as the wide interface returns it: a string as UTF-16LE with its terminator; other types
  // unchanged.
  std::vector<uint8_t> WideData() const;
  bool operator==(const RegValue&) const = default;
};

class Registry {
 public:
  virtual ~Registry() = default;
  virtual bool KeyExists(RegRoot root, std::string_view key) const = 0;
  // Creates the key and any missing parents; true when the key exists afterwards.
  virtual bool CreateKey(RegRoot root, std::string_view key) = 0;
  // Deletes the key with everything below it; false when it does not exist.
  virtual bool DeleteKey(RegRoot root, std::string_view key) = 0;
  virtual std::vector<std::string> SubKeyNames(RegRoot root, std::string_view key) const = 0;
  virtual std::vector<std::string> ValueNames(RegRoot root, std::string_view key) const = 0;
  virtual std::optional<RegValue> QueryValue(RegRoot root, std::string_view key, std::string_view name) const = 0;
  // Sets a value of an existing key; false when the key does not exist (or a number is not 4 bytes).
  virtual bool SetValue(RegRoot root, std::string_view key, std::string_view name, const RegValue& value) = 0;
  virtual bool DeleteValue(RegRoot root, std::string_view key, std::string_view name) = 0;
  // The value as the store keeps it now, also when another run of the program changed it since this
  // one read the store; the value held here when the store cannot tell.
  virtual std::optional<RegValue> StoredValue(RegRoot root, std::string_view key, std::string_view name) const {
    return QueryValue(root, key, name);
  }
  // Stores the changes made since the last flush; false when they could not be stored.
  virtual bool Flush() = 0;
};

// The store in use: an empty in-memory one until the program installs another.
Registry& SystemRegistry();
// Installs a store (nullptr restores the in-memory one). The caller keeps ownership.
void SetSystemRegistry(Registry* registry);

// The store of the codec and element registrations (sys/CodecRegistryKeys.h): what describes the
// machine's installed codecs, kept apart from the user's settings because it is large and can be
// made again at any time. The settings store itself while none is installed.
Registry& CodecRegistrations();
// Installs a store for the registrations (nullptr: back to the settings store). The caller keeps
// ownership.
void SetCodecRegistrations(Registry* registry);

}  // namespace mv::sys
