#pragma once
// Read access to one regular file, closed when the object goes away.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "sys/WidePath.h"

namespace mv::sys {

enum class SeekOrigin { Begin, Current, End };

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Opens a regular file for reading; other readers and writers are not locked out. FIFOs, sockets
  // and devices are refused without being read (opening them could block or have side effects).
  // On failure returns false and puts the system's reason in *reason.
  bool Open(const WidePath& path, std::string* reason);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Reads up to n bytes, fewer only at the end of the file or on an error; returns the count read.
  size_t Read(void* buffer, size_t n);
  // Reads up to n bytes from offset without moving the read position (one system call where the
  // system gives them all at once); returns the count read.
  size_t ReadAt(uint64_t offset, void* buffer, size_t n);
  // Moves the read position; false when the target is before the start or the system refuses.
  bool Seek(int64_t offset, SeekOrigin origin);
  int64_t Tell() const;

  uint64_t Size() const { return size_; }
  // Last modification time, seconds since 1970 (UTC).
  std::time_t LastWriteTime() const { return mtime_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::time_t mtime_ = 0;
};

// The system's text for an errno value.
std::string SystemErrorText(int code);

}  // namespace mv::sys
