#pragma once
// The inventory of installed codecs and filters, in four lists (one per CodecKind). The lists are
// gathered on the first construction of a SystemInfo in a run and kept, unchanged, until the run
// ends; later constructions find them gathered and do nothing.
#include <vector>

#include "inventory/CodecInfo.h"

namespace mv {

class SystemInfo {
 public:
  SystemInfo();  // gathers the lists unless they are gathered already

  int VideoCount() const;
  int AudioCount() const;
  int FilterCount() const;
  int DmoCount() const;
  // -1 when i is not an index of that list; else 0, with entry i copied into CurrentCodec().
  int GetVideo(int i) const;
  int GetAudio(int i) const;
  int GetFilter(int i) const;
  int GetDmo(int i) const;

  // The count and get operation of a kind, for callers that hold the kind as a number.
  int Count(CodecKind kind) const;
  int Get(CodecKind kind, int i) const;
};

// The entry being filled by the gathering or shown by the codecs page.
CodecInfo& CurrentCodec();

// The gathered lists themselves.
std::vector<CodecInfo>& InventoryList(CodecKind kind);
bool InventoryGathered();

// Empties the lists and forgets that they were gathered (tests).
void ResetInventoryForTests();

}  // namespace mv
