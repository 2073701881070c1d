#include "sys/File.h"
#include "sys/linux/DeepPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace mv::sys {

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), mtime_(other.mtime_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    mtime_ = other.mtime_;
  }
  return *this;
}

File::~File() { Close(); }

bool File::Open(const WidePath& path, std::string* reason) {
  Close();
  const std::string native = ToNative(path);
  const auto fail = [&](int code) {
    if (reason) *reason = SystemErrorText(code);
    Close();
    return false;
  };
  // Look before opening: opening a FIFO or a device can block or act on the device.
  struct stat st {};
  // A path too long to look at is looked at after its opening (fstat below), folder by folder.
  const bool looked = ::stat(native.c_str(), &st) == 0;
  if (!looked && errno != ENAMETOOLONG) return fail(errno);
  if (looked && S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (looked && !S_ISREG(st.st_mode)) {
    if (reason) *reason = "Not a regular file (a pipe, socket or device is never read)";
    return false;
  }
  // O_NONBLOCK guards against the name being swapped for a FIFO between the look and the open.
  fd_ = OpenDeep(native, O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return fail(errno);
  if (::fstat(fd_, &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) {
    Close();
    if (reason) *reason = "Not a regular file (a pipe, socket or device is never read)";
    return false;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  size_ = static_cast<uint64_t>(st.st_size);
  mtime_ = st.st_mtim.tv_sec;
  return true;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

size_t File::Read(void* buffer, size_t n) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (done < n) {
    const ssize_t got = ::read(fd_, out + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t File::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool File::Seek(int64_t offset, SeekOrigin origin) {
  if (fd_ < 0) return false;
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  return ::lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

int64_t File::Tell() const { return fd_ < 0 ? -1 : static_cast<int64_t>(::lseek(fd_, 0, SEEK_CUR)); }

std::string SystemErrorText(int code) {
  char buffer[256];
  // GNU strerror_r returns the text (which may or may not be the buffer).
  return ::strerror_r(code, buffer, sizeof buffer);
}

}  // namespace mv::sys
