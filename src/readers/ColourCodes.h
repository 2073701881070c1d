#pragma once
// The code points of ITU-T H.273 (colour primaries, transfer characteristics, matrix coefficients),
// shared by H.264/HEVC VUI, AV1, VP9's vpcC, ISO media's colr 'nclx' and Matroska's Colour, as the
// short names decoders use ("bt2020", "smpte2084", "bt2020nc"). Empty for unspecified and reserved
// values.
#include <cstdint>
#include <string>

namespace mv {

std::string ColourPrimariesName(uint64_t code);
std::string TransferName(uint64_t code);
std::string MatrixName(uint64_t code);

}  // namespace mv
