/*
 * Builds each trace line as "trace: <path>: <text>" before taking the lock, so the lock covers
 * only the single fwrite. Words renders a message through MessageText.
 */
#include "app/StandardErrorTrace.h"

#include <cstdio>
#include <string>

#include "settings/MessageText.h"

namespace mv {

void StandardErrorTrace::Line(std::string_view path8, std::string_view text) {
  std::string line = "trace: ";
  line.append(path8).append(": ").append(text).push_back('\n');
  const std::lock_guard<std::mutex> held(lock_);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string StandardErrorTrace::Words(const TextMessage& message) { return MessageText(message); }

}  // namespace mv
