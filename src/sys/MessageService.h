#pragma once
// Message boxes. The window installs a service that shows real boxes; batch runs and tests install
// others (standard error, capture). Every box carries the title "Morvelin" unless given another.
#include <string>

namespace mv::sys {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MessageAnswer Show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) = 0;
};

// Writes each message to standard error after the program's name ("morvelin: ") and takes the
// default (first) button: no one can answer.
class StderrMessageService final : public MessageService {
 public:
  MessageAnswer Show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                     const std::string& title) override;
};

// The service in use; standard error until another is installed.
MessageService& Messages();
// Installs a service (nullptr restores standard error). The caller keeps ownership.
void SetMessageService(MessageService* service);

// Shorthand for a box titled "Morvelin".
MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None);

}  // namespace mv::sys
