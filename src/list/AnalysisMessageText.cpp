/*
 * Looks up the message's text and frames it with the file's path when the message names a file.
 */
#include "list/AnalysisMessageText.h"

#include "settings/MessageText.h"

namespace mv {

std::string AnalysisMessageText(const AnalysisMessage& message) {
  const std::string text = MessageText(message.text);
  return message.fileInError.empty() ? text : FileErrorText(text, message.fileInError);
}

}  // namespace mv
