#pragma once
// Message boxes shown as Qt dialogs, owned by the active window. Where no one can answer a box (the
// offscreen or minimal platform, or no application object) the message goes to standard error and
// the default button is taken, as in a batch run.
#include "sys/MessageService.h"

class QMessageBox;

namespace mv::sys {

class QtMessageService final : public MessageService {
 public:
  MessageAnswer Show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                     const std::string& title) override;
};

// True when boxes can be shown and answered on this display.
bool CanShowDialogs();

// Gives a box the message's text (always as plain text), title, icon and buttons.
void PrepareMessageBox(QMessageBox& box, const std::string& text, MessageButtons buttons, MessageIcon icon,
                       const std::string& title);

}  // namespace mv::sys
