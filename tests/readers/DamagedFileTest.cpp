// The header readers on damaged copies of real files: every prefix of the header region and many
// copies with bytes overwritten at random (a fixed seed, so a failure repeats). A reader must answer
// with its status, 0 or -1, and never read outside its buffers (the sanitizers watch that).
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "readers/AsfReader.h"
#include "readers/OggReader.h"
#include "readers/RealMediaReader.h"
#include "readers/ReaderTest.h"

namespace mv {
namespace {

struct DamageCase {
  const char* fixture;
  ContainerReader reader;
};

const std::vector<DamageCase>& Cases() {
  static const std::vector<DamageCase> cases = {
      {"asf/wmv2_wmav2.wmv", GetAsfInfo},
      {"asf/wmav2.wma", GetAsfInfo},
      {"ogm/dx50_ac3_vorbis.ogm", GetOggInfo},
      {"ogm/xvid_mp3_srt.ogm", GetOggInfo},
      {"rm/rv10_ac3.rm", GetRealMediaInfo},
      {"rm/ac3_only.rm", GetRealMediaInfo},
  };
  return cases;
}

class DamagedFileTest : public test::ReaderTest {
 protected:
  void ExpectStatus(ContainerReader reader, const std::vector<uint8_t>& bytes) {
    // Read or not, never without a reason for the user.
    const ReadFailure status = RunOn(reader, bytes);
    EXPECT_TRUE(status == ReadFailure::kNone || !Reason().empty()) << ReadFailureName(status);
  }
};

TEST_F(DamagedFileTest, EveryPrefixOfTheHeaders) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.fixture);
    const auto bytes = test::ReadFileBytes(test::FixturePath(c.fixture));
    ASSERT_FALSE(bytes.empty());
    const size_t last = std::min<size_t>(bytes.size(), 800);
    for (size_t n = 0; n <= last; ++n) ExpectStatus(c.reader, {bytes.begin(), bytes.begin() + n});
  }
}

TEST_F(DamagedFileTest, RandomlyOverwrittenBytes) {
  std::mt19937 random(20240611);
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.fixture);
    const auto original = test::ReadFileBytes(test::FixturePath(c.fixture));
    ASSERT_FALSE(original.empty());
    // Most of the damage goes where the readers look: the first kilobytes and the last ones.
    std::uniform_int_distribution<size_t> head(0, std::min<size_t>(original.size(), 2048) - 1);
    std::uniform_int_distribution<size_t> anywhere(0, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), count(1, 12);
    for (int round = 0; round < 200; ++round) {
      auto bytes = original;
      for (int k = count(random); k > 0; --k) {
        const size_t at = k % 3 == 0 ? anywhere(random) : head(random);
        bytes[at] = static_cast<uint8_t>(k % 2 ? byte(random) : 0xFF);
      }
      ExpectStatus(c.reader, bytes);
    }
  }
}

}  // namespace
}  // namespace mv
