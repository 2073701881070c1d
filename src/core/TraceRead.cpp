/*
 * Formats a printf-style trace message, cut to 511 characters, and hands it to the context's trace
 * with the container name in front; without a trace it does nothing.
 */
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/ContainerReader.h"

namespace mv {

void TraceRead(const ReaderContext& context, const char* format, ...) {
  if (!context.trace) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  context.trace->Line(context.path8, std::string(context.containerName) + ": " + line);
}

}  // namespace mv
