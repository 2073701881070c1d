#pragma once
// The words of a message (see TextMessage) in the language of the moment.
#include <string>

#include "text/TextMessage.h"

namespace mv {

// Its language text formatted with its arguments, or its own words.
std::string MessageText(const TextMessage& message);

// The language's frame for a file's error: the reason (cut to 99 bytes, as a framework's message can
// be very long) and the file's path.
std::string FileErrorText(const std::string& reason, const std::string& path8);

}  // namespace mv
