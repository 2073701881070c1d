#include "support/FfprobeAgreement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/RunProgram.h"

namespace mv::test {

Json Ffprobe(const std::string& path) {
  std::string output;
  if (RunProgram({"ffprobe", "-v", "error", "-of", "json", "-show_streams", "-show_format", path}, &output) != 0) return {};
  return Json::Parse(output);
}

uint32_t FfprobeRateMilli(const std::string& fraction) {
  const size_t slash = fraction.find('/');
  if (slash == std::string::npos) return 0;
  const double den = std::atof(fraction.c_str() + slash + 1);
  return den > 0 ? static_cast<uint32_t>(std::atof(fraction.c_str()) * 1000 / den + 0.5) : 0;
}

double FfprobeAspect100(const std::string& ratio) {
  const size_t colon = ratio.find(':');
  if (colon == std::string::npos) return 0;
  const double den = std::atof(ratio.c_str() + colon + 1);
  return den > 0 ? std::atof(ratio.c_str()) * 100 / den : 0;
}

void Agreement::Check(const std::string& field, bool agrees, const std::string& file, const std::string& detail) {
  auto& [agreed, total] = counts_[field];
  ++total;
  if (agrees) ++agreed;
  EXPECT_TRUE(agrees) << file << ": " << field << " " << detail;
}

void Agreement::Print() const {
  for (const auto& [field, count] : counts_) std::printf("agreement %-12s %d/%d\n", field.c_str(), count.first, count.second);
}

}  // namespace mv::test
