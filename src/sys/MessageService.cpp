#include "sys/MessageService.h"

#include <cstdio>

namespace mv::sys {
namespace {
StderrMessageService stderrService;
MessageService* current = &stderrService;
}  // namespace

MessageAnswer StderrMessageService::Show(const std::string& text, MessageButtons buttons, MessageIcon,
                                         const std::string& title) {
  // Every message of the program on standard error begins with its name; a box of its own title
  // ("Column setting") keeps that title after it.
  if (title.empty() || title == "Morvelin")
    std::fprintf(stderr, "morvelin: %s\n", text.c_str());
  else
    std::fprintf(stderr, "morvelin: %s: %s\n", title.c_str(), text.c_str());
  return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

MessageService& Messages() { return *current; }

void SetMessageService(MessageService* service) { current = service ? service : &stderrService; }

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon icon) {
  return Messages().Show(text, buttons, icon, "Morvelin");
}

}  // namespace mv::sys
