#pragma once
// Where the store of registrations (sys::CodecRegistrations()) keeps the codec registrations that the
// inventory reads and the codecs page marks as disabled (a ':' in front of the registered data).
#include <string>
#include <string_view>

namespace mv::sys {

// HKEY_LOCAL_MACHINE: driver files by name ("vidc.<FourCC>", "msacm.<alias>").
inline constexpr std::string_view kDrivers32Key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32";
// HKEY_LOCAL_MACHINE: one sub-key per audio driver alias with "cFormatTags" and "aFormatTagCache".
inline constexpr std::string_view kAcmDriverCacheKey = "SOFTWARE\\Microsoft\\AudioCompressionManager\\DriverCache";
// HKEY_CLASSES_ROOT: one sub-key per filter of the legacy filter category, with "CLSID" and "FriendlyName".
inline constexpr std::string_view kLegacyFilterInstanceKey =
    "CLSID\\{083863F1-70DE-11d0-BD40-00A0C911CE86}\\Instance";

// The tops of the registrations under the machine root and the classes root: deleting these two keys
// removes every registration.
inline constexpr std::string_view kMachineRegistrationsKey = "SOFTWARE\\Microsoft";
inline constexpr std::string_view kClassRegistrationsKey = "CLSID";

// HKEY_LOCAL_MACHINE: what the registrations were made from ("Fingerprint").
inline constexpr std::string_view kRegistrationsSourceKey = "SOFTWARE\\Morvelin\\Registrations";

inline std::string VideoDriverValueName(std::string_view fourCC) { return "vidc." + std::string(fourCC); }
inline std::string FilterInstanceKey(std::string_view clsid) {
  return std::string(kLegacyFilterInstanceKey) + "\\" + std::string(clsid);
}
// HKEY_CLASSES_ROOT: the class key, whose default value is the object's description.
inline std::string ClassKey(std::string_view clsid) { return "CLSID\\" + std::string(clsid); }
// HKEY_CLASSES_ROOT: the default value names the file that implements the class.
inline std::string InprocServerKey(std::string_view clsid) { return ClassKey(clsid) + "\\InprocServer32"; }

}  // namespace mv::sys
