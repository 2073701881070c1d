/*
 * Sends and receives length-prefixed frames. SendFrame and ReceiveFrame move the 4-byte header and
 * then the payload through SendAll and ReceiveAll. Those alternate WaitFor's poll with
 * MSG_DONTWAIT transfers, so one deadline covers the whole frame.
 */
#include "sys/linux/FrameChannel.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace mv::sys {
namespace {

enum class Wait { Ready, TimedOut, Failed };

// Waits until the socket is ready for `events` (a hang-up counts as ready: the transfer then reports it).
Wait WaitFor(int socket, short events, Deadline deadline) {
  for (;;) {
    int timeoutMs = -1;
    if (deadline != kNoDeadline) {
      // Rounding up keeps a deadline less than a millisecond away from becoming a zero-length poll
      // that spins. Each poll is capped at 60 s, and the loop then measures again.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Wait::TimedOut;
      timeoutMs = int(std::min<std::chrono::milliseconds::rep>(left.count(), 60'000));
    }
    pollfd entry{socket, events, 0};
    const int ready = ::poll(&entry, 1, timeoutMs);
    // poll also reports hang-ups and errors as ready, and the send or recv that follows turns them
    // into a status. A poll that timed out loops, and the next round returns TimedOut.
    if (ready > 0) return Wait::Ready;
    if (ready < 0 && errno != EINTR) return Wait::Failed;
  }
}

FrameStatus SendAll(int socket, const char* data, size_t size, Deadline deadline) {
  while (size > 0) {
    switch (WaitFor(socket, POLLOUT, deadline)) {
      case Wait::TimedOut: return FrameStatus::TimedOut;
      case Wait::Failed: return FrameStatus::Failed;
      case Wait::Ready: break;
    }
    // MSG_DONTWAIT keeps the call from blocking past the deadline when the buffer fills.
    // MSG_NOSIGNAL turns a peer that is gone into EPIPE instead of SIGPIPE.
    const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return errno == EPIPE || errno == ECONNRESET ? FrameStatus::Closed : FrameStatus::Failed;
    }
    data += sent;
    size -= size_t(sent);
  }
  return FrameStatus::Ok;
}

FrameStatus ReceiveAll(int socket, char* data, size_t size, Deadline deadline) {
  while (size > 0) {
    switch (WaitFor(socket, POLLIN, deadline)) {
      case Wait::TimedOut: return FrameStatus::TimedOut;
      case Wait::Failed: return FrameStatus::Failed;
      case Wait::Ready: break;
    }
    const ssize_t got = ::recv(socket, data, size, MSG_DONTWAIT);
    // Zero is the peer's orderly close, even in the middle of a frame.
    if (got == 0) return FrameStatus::Closed;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return errno == ECONNRESET ? FrameStatus::Closed : FrameStatus::Failed;
    }
    data += got;
    size -= size_t(got);
  }
  return FrameStatus::Ok;
}

}  // namespace

FrameStatus SendFrame(int socket, std::string_view payload, Deadline deadline) {
  if (payload.size() > kMaxFrameBytes) return FrameStatus::TooLarge;
  const auto size = uint32_t(payload.size());
  // The length goes out little-endian, byte by byte: size 0x0102 is sent as 02 01 00 00.
  const char length[4] = {char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
  const FrameStatus status = SendAll(socket, length, sizeof length, deadline);
  return status == FrameStatus::Ok ? SendAll(socket, payload.data(), payload.size(), deadline) : status;
}

FrameStatus ReceiveFrame(int socket, Deadline deadline, std::string* payload) {
  unsigned char length[4];
  const FrameStatus status = ReceiveAll(socket, reinterpret_cast<char*>(length), sizeof length, deadline);
  if (status != FrameStatus::Ok) return status;
  const uint32_t size = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16 | uint32_t(length[3]) << 24;
  // Checked before the resize, so a corrupt header cannot cause a large allocation. If a later
  // receive fails, payload keeps this size with only part of it filled.
  if (size > kMaxFrameBytes) return FrameStatus::TooLarge;
  payload->resize(size);
  return ReceiveAll(socket, payload->data(), size, deadline);
}

}  // namespace mv::sys
