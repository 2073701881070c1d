/*
 * Each name function looks up its code in one table indexed by code point, through Named, so
 * adding a name means filling the slot at that exact index.
 */
#include "readers/ColourCodes.h"

#include <iterator>

namespace mv {
namespace {

// N comes from the array reference, so a code past a table's end is caught before it is used as an
// index.
template <size_t N>
std::string Named(const char* const (&names)[N], uint64_t code) {
  // For example, kPrimaries has 23 slots: code 22 gives "jedec-p22", while code 23 or the null
  // slot at 2 gives "".
  return code < N && names[code] ? names[code] : "";
}

// Null slots hold the places of unnamed codes, so each later name stays at the index equal to its
// code.
constexpr const char* kPrimaries[] = {
    nullptr, "bt709", nullptr, nullptr, "bt470m", "bt470bg", "smpte170m", "smpte240m", "film", "bt2020", "smpte428",
    "smpte431", "smpte432", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "jedec-p22"};
constexpr const char* kTransfers[] = {
    nullptr, "bt709", nullptr, nullptr, "gamma22", "gamma28", "smpte170m", "smpte240m", "linear", "log100", "log316",
    "iec61966-2-4", "bt1361e", "iec61966-2-1", "bt2020-10", "bt2020-12", "smpte2084", "smpte428", "arib-std-b67"};
constexpr const char* kMatrices[] = {
    "gbr", "bt709", nullptr, nullptr, "fcc", "bt470bg", "smpte170m", "smpte240m", "ycgco", "bt2020nc", "bt2020c",
    "smpte2085", "chroma-derived-nc", "chroma-derived-c", "ictcp"};

}  // namespace

std::string ColourPrimariesName(uint64_t code) { return Named(kPrimaries, code); }
std::string TransferName(uint64_t code) { return Named(kTransfers, code); }
std::string MatrixName(uint64_t code) { return Named(kMatrices, code); }

}  // namespace mv
