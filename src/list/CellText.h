#pragma once
// The value formats shared by the list cells, the details lines and the export. Number words and
// units come from the language texts.
#include <cstdint>
#include <string>

namespace mv {

// A count of bytes (startUnit 0) or kilobytes (startUnit 1) in the largest unit that keeps the number
// at most 1024: "1.50 KB", "700 MB". Two decimals below 20 of a unit, none from 20 on.
std::string SizeText(uint32_t value, int startUnit);

// The word for a supported flag: yes (1), no (0), not tested (anything else).
std::string SupportedText(uint16_t supported);

// Bytes per second as kilobits per second (value * 8 / 1000, 32-bit), in language text 32.
std::string BitRateText(uint32_t byteRate);

// Frames per second x 1000: language text 33 for a whole rate, 34 with the thousandths.
std::string FrameRateText(uint32_t frameRateMilli);

// Seconds as h:mm:ss; the hours take as many digits as they need.
std::string DurationText(uint32_t seconds);

}  // namespace mv
