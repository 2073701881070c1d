/*
 * Gives a message's own words, or its language text run through FormatText.
 */
#include "settings/MessageText.h"

#include <vector>

#include "settings/LangTexts.h"
#include "settings/TextFormat.h"
#include "text/TextField.h"

namespace mv {

std::string MessageText(const TextMessage& message) {
  if (!message.literal.empty()) return message.literal;
  const std::vector<FormatArg> args(message.args.begin(), message.args.end());
  return FormatText(LangText(message.text), std::span<const FormatArg>(args));
}

std::string FileErrorText(const std::string& reason, const std::string& path8) {
  constexpr size_t kReasonBytes = 99;
  // The reason, cut to Utf8CutLength's length for 99 bytes, fills the frame's first placeholder,
  // and the path fills the second.
  return FormatText(LangText(TextId::kFileError), {reason.substr(0, Utf8CutLength(reason, kReasonBytes)), path8});
}

}  // namespace mv
