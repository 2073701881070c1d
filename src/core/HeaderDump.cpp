/*
 * Writes a debug dump of a file's head and tail into a file beside it, reading through the source,
 * and recognizes dump paths by their lower-cased extension.
 */
#include "core/HeaderDump.h"

#include <cstdio>
#include <memory>
#include <new>

#include "core/PathExtension.h"

namespace mv {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool CopyBytes(MediaSource& source, uint64_t offset, std::FILE* out, unsigned char* buffer, size_t count) {
  const size_t got = source.ReadInto(offset, buffer, count);
  return std::fwrite(buffer, 1, got, out) == got;
}

}  // namespace

bool IsHeaderDumpPath(const std::string& path8) {
  const std::string extension = LowerCaseExtension(path8);
  return extension == ".hdr" || extension == ".head";
}

std::optional<TextMessage> WriteHeaderDump(MediaSource& source, const std::string& path8, uint32_t span) {
  const std::string dumpName = path8 + ".hdr";
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(dumpName.c_str(), "wb"));
  if (!out) return TextMessage::Of(TextId::kCannotCreateHeaderDump, {dumpName});
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[span]);
  if (!buffer) return TextMessage::Of(TextId::kNoMemory);
  // Short reads and write failures leave the result at nullopt; only a failed open or allocation
  // returns a message.
  CopyBytes(source, 0, out.get(), buffer.get(), span);
  // With a size between span and 2 x span, the tail overlaps the head, so those bytes are written
  // twice.
  if (source.Size() >= span) CopyBytes(source, source.Size() - span, out.get(), buffer.get(), span);
  return std::nullopt;
}

}  // namespace mv
