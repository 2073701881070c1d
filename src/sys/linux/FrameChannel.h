#pragma once
// Frames over a stream socket: a 4-byte little-endian length, then that many bytes. Used between the
// program and its media framework worker, where either side may die or stall at any point, so every
// transfer has a deadline and a frame's claimed length is capped before anything is allocated.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace mv::sys {

using Deadline = std::chrono::steady_clock::time_point;
inline constexpr Deadline kNoDeadline = Deadline::max();

// The most a frame may hold, in either direction. A reply names a handful of streams in short texts;
// a request is one path.
inline constexpr uint32_t kMaxFrameBytes = 1u << 20;

enum class FrameStatus {
  Ok,
  Closed,    // the other side closed the socket (or died) before a whole frame passed
  TimedOut,  // the deadline passed first
  TooLarge,  // the frame's length is above kMaxFrameBytes: the stream cannot be trusted any more
  Failed,    // any other error of the socket
};

// Never raises SIGPIPE: a peer that is gone gives Closed.
FrameStatus SendFrame(int socket, std::string_view payload, Deadline deadline);
FrameStatus ReceiveFrame(int socket, Deadline deadline, std::string* payload);

}  // namespace mv::sys
