/*
 * Puts the caption, buttons and icon to a text and shows it through MsgBox.
 */
#include "terminal/handcom32/ui/handcom_dialogs.h"

#include "common/ui/dialogs/message_dialog.h"
#include "terminal/handcom32/handcom_messages.h"

namespace kx::handcom {

void HandcomInfo(const std::string& text) { MsgBox(text, HandcomMessage(2), MB_OK | MB_ICONINFORMATION); }

// Every result other than IDYES counts as a no.
bool HandcomAsk(const std::string& text) {
    return MsgBox(text, HandcomMessage(16), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace kx::handcom
