// The video, filter and media object steps of the inventory, and the order of all steps.
#include "text/TextField.h"
#include "codecdb/CodecDatabase.h"
#include "inventory/InventoryGathering.h"
#include "inventory/SystemInfo.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/RegistryValueText.h"

namespace mv {
namespace {

// This must equal kMarker in CodecMarkers.cpp, which writes the marker this code reads.
constexpr char kDisabledMarker = ':';

// A copy is pushed, so CurrentCodec can be reset and reused for the next entry.
void AppendCurrent(CodecKind kind) { InventoryList(kind).push_back(CurrentCodec()); }

// The file that implements a class, from its registration; empty when it is not registered.
void ReadClassFile(const std::string& clsid) {
  // The file comes from the default value of the class's InprocServerKey.
  const auto file = sys::QueryText(sys::CodecRegistrations(), sys::RegRoot::ClassesRoot, sys::InprocServerKey(clsid), "");
  SetText(CurrentCodec().fileName, file.value_or(std::string()));
}

void GatherVideoCodecs(sys::CodecManagers& managers) {
  for (const sys::VideoCompressor& compressor : managers.VideoCompressors()) {
    ResetCurrent();
    CodecInfo& c = CurrentCodec();
    // Only the first four characters of the handler form the id.
    SetText(c.id, compressor.fccHandler.substr(0, 4));
    // A name from the database, which ReadVersionInfo replaces with the file's description when it
    // has one.
    SetText(c.name, VideoCodecName(c.id));
    std::string driver = compressor.driver;
    // The marker is stripped before the path is built, so the path names the real driver file.
    c.disabled = !driver.empty() && driver.front() == kDisabledMarker;
    if (c.disabled) driver.erase(0, 1);
    SetText(c.fileName, DriverFilePath(managers, driver));
    // ReadVersionInfo needs fileName to be set first.
    ReadVersionInfo(managers, CodecKind::Video);
    AppendCurrent(CodecKind::Video);
  }
}

void GatherFilters(sys::CodecManagers& managers) {
  for (const sys::FilterMoniker& moniker : managers.LegacyFilters()) {
    ResetCurrent();
    // A skipped moniker adds no entry, and the reset above is harmless.
    if (!moniker.hasPropertyBag || !moniker.clsid || !moniker.friendlyName) continue;
    CodecInfo& c = CurrentCodec();
    std::string clsid = *moniker.clsid;
    // Without its marker the CLSID is the row's id, the same one DisableCodecEntry receives.
    c.disabled = !clsid.empty() && clsid.front() == kDisabledMarker;
    if (c.disabled) clsid.erase(0, 1);
    SetText(c.id, clsid);
    SetText(c.name, *moniker.friendlyName);
    ReadClassFile(clsid);
    ReadVersionInfo(managers, CodecKind::Filter);
    AppendCurrent(CodecKind::Filter);
  }
}

}  // namespace

std::string DriverFilePath(sys::CodecManagers& managers, const std::string& text) {
  // Any '/' counts as a folder. Without a system folder the result is "/" followed by the text.
  if (text.find('/') != std::string::npos) return text;
  return managers.SystemFolder().value_or(std::string()) + "/" + text;
}

void GatherCodecsAndFilters() {
  sys::CodecManagers* managers = sys::CurrentCodecManagers();
  if (!managers) return;
  // Each step resets CurrentCodec itself, so the order only fixes which list is filled first.
  GatherVideoCodecs(*managers);
  GatherAudioCodecs(*managers);
  GatherFilters(*managers);
}

void GatherMediaObjects() {
  sys::CodecManagers* managers = sys::CurrentCodecManagers();
  if (!managers) return;
  for (const sys::MediaObject& object : managers->MediaObjects()) {
    ResetCurrent();
    CodecInfo& c = CurrentCodec();
    SetText(c.id, object.clsid);
    SetText(c.name, object.name);
    // Media objects carry no disable marker, so disabled stays cleared by the reset.
    ReadClassFile(object.clsid);
    ReadVersionInfo(*managers, CodecKind::Dmo);
    AppendCurrent(CodecKind::Dmo);
  }
}

}  // namespace mv
