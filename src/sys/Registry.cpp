/*
 * Holds the process-wide store pointers and builds RegValue data in the byte layouts the narrow
 * and wide interfaces return. current falls back to a static empty in-memory store, while
 * registrations has no store of its own and resolves to current on each call, so installing a
 * settings store also moves the registrations while none is set.
 */
#include "sys/Registry.h"

#include "sys/MemoryRegistry.h"

namespace mv::sys {
namespace {
MemoryRegistry memoryRegistry;
Registry* current = &memoryRegistry;
Registry* registrations = nullptr;
}  // namespace

RegValue RegValue::String(std::string_view text) {
  RegValue value{RegType::Sz, std::vector<uint8_t>(text.begin(), text.end())};
  // The stored terminator that QueryText and ValueLine cut or drop again.
  value.data.push_back(0);
  return value;
}

RegValue RegValue::WideString(std::u16string_view text) {
  const size_t end = text.find(u'\0');
  return String(ToNative(text.substr(0, end)));
}

RegValue RegValue::Dword(uint32_t number) {
  // Little-endian, e.g. 0x01020304 gives bytes 04 03 02 01.
  return {RegType::Dword, {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)}};
}

RegValue RegValue::Binary(std::vector<uint8_t> bytes) { return {RegType::Binary, std::move(bytes)}; }

std::vector<uint8_t> RegValue::WideData() const {
  if (type != RegType::Sz) return data;
  std::string text(data.begin(), data.end());
  // Only the text before the first NUL is converted, then one UTF-16 NUL is appended.
  text = text.substr(0, text.find('\0'));
  std::vector<uint8_t> out;
  for (char16_t unit : FromNative(text)) {
    out.push_back(uint8_t(unit));
    out.push_back(uint8_t(unit >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

Registry& SystemRegistry() { return *current; }

void SetSystemRegistry(Registry* registry) { current = registry ? registry : &memoryRegistry; }

Registry& CodecRegistrations() { return registrations ? *registrations : *current; }

void SetCodecRegistrations(Registry* registry) { registrations = registry; }

}  // namespace mv::sys
