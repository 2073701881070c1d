#include <gtest/gtest.h>

#include <random>

#include "support/PeBuilder.h"
#include "support/TestSupport.h"
#include "sys/VersionResource.h"

namespace mv::sys {
namespace {

VersionResource SampleResource() {
  VersionResource r;
  r.fileVersion = 0x0004000800000190ull;  // 4.8.0.400
  r.translations = {{0x0407, 0x04B0}, {0x0409, 0x04E4}};
  r.stringTables = {
      {"040704B0", {{"CompanyName", "Soci\xC3\xA9t\xC3\xA9 Exemple"}, {"FileVersion", "4.08.00.0400"}}},
      {"040904E4", {{"FileDescription", "Sample codec"}, {"Empty", ""}}},
  };
  return r;
}

void ExpectSame(const VersionResource& a, const VersionResource& b) {
  EXPECT_EQ(a.fileVersion, b.fileVersion);
  ASSERT_EQ(a.translations.size(), b.translations.size());
  for (size_t i = 0; i < a.translations.size(); ++i) {
    EXPECT_EQ(a.translations[i].language, b.translations[i].language);
    EXPECT_EQ(a.translations[i].codePage, b.translations[i].codePage);
  }
  ASSERT_EQ(a.stringTables.size(), b.stringTables.size());
  for (size_t i = 0; i < a.stringTables.size(); ++i) {
    EXPECT_EQ(a.stringTables[i].key, b.stringTables[i].key);
    ASSERT_EQ(a.stringTables[i].strings.size(), b.stringTables[i].strings.size());
    for (size_t k = 0; k < a.stringTables[i].strings.size(); ++k) {
      EXPECT_EQ(a.stringTables[i].strings[k].name, b.stringTables[i].strings[k].name);
      EXPECT_EQ(a.stringTables[i].strings[k].value, b.stringTables[i].strings[k].value);
    }
  }
}

std::optional<VersionResource> ReadBytes(const test::TempDir& dir, const std::vector<uint8_t>& bytes) {
  return ReadFileVersionResource(test::Wide(dir.Write("file.dll", bytes)));
}

TEST(VersionResource, ReadsFixedInformationStringTablesAndTranslationsFromPe32AndPe32Plus) {
  test::TempDir dir;
  const VersionResource sample = SampleResource();
  for (bool wide : {false, true}) {
    const auto read = ReadBytes(dir, test::PeImage(test::VersionInfoBlock(sample), wide));
    ASSERT_TRUE(read) << "wide " << wide;
    ExpectSame(*read, sample);
    EXPECT_EQ(read->QueryString("040704b0", "CompanyName"), "Soci\xC3\xA9t\xC3\xA9 Exemple");
    EXPECT_EQ(read->QueryString("040904E4", "Empty"), "");
    EXPECT_FALSE(read->QueryString("040904E4", "CompanyName"));
    EXPECT_FALSE(read->QueryString("0409", "FileDescription"));
  }
}

TEST(VersionResource, ResourceWithoutFixedInformationOrTablesIsStillAResource) {
  test::TempDir dir;
  const auto read = ReadBytes(dir, test::PeImage(test::VersionInfoBlock(VersionResource{})));
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->fileVersion);
  EXPECT_TRUE(read->stringTables.empty());
  EXPECT_TRUE(read->translations.empty());
}

TEST(VersionResource, FilesThatAreNotPeImagesHaveNone) {
  test::TempDir dir;
  EXPECT_FALSE(ReadBytes(dir, std::vector<uint8_t>{}));
  EXPECT_FALSE(ReadBytes(dir, std::vector<uint8_t>{'M', 'Z'}));
  EXPECT_FALSE(ReadFileVersionResource(test::Wide(dir.Write("lib.so", std::string("\x7F" "ELF\2\1\1", 7)))));
  EXPECT_FALSE(ReadFileVersionResource(test::Wide(dir.path())));
  EXPECT_FALSE(ReadFileVersionResource(test::Wide(dir.path() / "missing.dll")));
}

// Every prefix of a good image: nothing until the version data is complete (a cut never leads to a
// read beyond the file), the resource once it is.
TEST(VersionResource, TruncatedImagesNeverReadPastTheirEnd) {
  test::TempDir dir;
  const std::vector<uint8_t> block = test::VersionInfoBlock(SampleResource());
  const std::vector<uint8_t> image = test::PeImage(block);
  const size_t dataEnd = test::kPeVersionDataOffset + block.size();
  for (size_t n = 0; n <= dataEnd; ++n) {
    const auto read = ReadBytes(dir, std::vector<uint8_t>(image.begin(), image.begin() + n));
    EXPECT_EQ(read.has_value(), n == dataEnd) << n;
  }
  // The version block itself, cut at every length: nothing until its key is complete, the fixed
  // information once it is all there.
  const size_t keyEnd = 6 + 32;
  const size_t fixedEnd = 40 + 52;
  for (size_t n = 0; n < block.size(); ++n) {
    const auto parsed = ParseVersionInfo(std::span(block.data(), n));
    EXPECT_EQ(parsed.has_value(), n >= keyEnd) << n;
    if (parsed) {
      EXPECT_EQ(parsed->fileVersion.has_value(), n >= fixedEnd) << n;
    }
  }
}

TEST(VersionResource, DamagedFieldsGiveNothingOrPartsWithoutOverruns) {
  test::TempDir dir;
  const std::vector<uint8_t> good = test::PeImage(test::VersionInfoBlock(SampleResource()));
  const auto damaged = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> image = good;
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    return ReadBytes(dir, image);
  };
  const size_t pe = test::kPeHeaderOffset;
  const size_t rsrc = test::kPeSectionOffset;
  EXPECT_FALSE(damaged(0x3C, {0xF0, 0xFF, 0xFF, 0x7F}));        // PE header offset beyond the file
  EXPECT_FALSE(damaged(pe + 6, {0xFF, 0xFF}));                  // 65535 sections
  EXPECT_FALSE(damaged(pe + 20, {0xFF, 0xFF}));                 // optional header larger than the file
  EXPECT_FALSE(damaged(pe + 24 + 92, {1, 0, 0, 0}));            // no resource directory listed
  EXPECT_FALSE(damaged(rsrc + 12, {0xFF, 0xFF, 0xFF, 0xFF}));   // 131070 directory entries
  EXPECT_FALSE(damaged(rsrc + 20, {0xF0, 0xFF, 0xFF, 0xFF}));   // subdirectory far outside the section
  EXPECT_FALSE(damaged(rsrc + 20, {0x00, 0x00, 0x00, 0x80}));   // type entry pointing back at the root
  EXPECT_FALSE(damaged(rsrc + 0x48, {0xFF, 0xFF, 0xFF, 0xFF}));  // data outside every section
  EXPECT_FALSE(damaged(test::kPeVersionDataOffset, {0, 0}));    // block length 0
  EXPECT_FALSE(damaged(test::kPeVersionDataOffset + 6, {'V', 0, 'X', 0}));  // another key
  // A root block claiming more than there is: read up to the end of the data, no further.
  const auto longRoot = damaged(test::kPeVersionDataOffset, {0xFF, 0xFF});
  ASSERT_TRUE(longRoot);
  EXPECT_EQ(longRoot->fileVersion, SampleResource().fileVersion);
  // A data entry declaring 4 GB: cut to the reader's limit, then to what the section holds.
  EXPECT_FALSE(damaged(rsrc + 0x4C, {0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(VersionResource, RandomDamageNeverCrashes) {
  test::TempDir dir;
  const std::vector<uint8_t> good = test::PeImage(test::VersionInfoBlock(SampleResource()));
  std::mt19937 random(20240607);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> image = good;
    for (int k = 0; k < 4; ++k) image[random() % image.size()] = static_cast<uint8_t>(random());
    (void)ReadBytes(dir, image);
    std::vector<uint8_t> block(image.begin() + test::kPeVersionDataOffset, image.end());
    (void)ParseVersionInfo(block);
  }
}

}  // namespace
}  // namespace mv::sys
