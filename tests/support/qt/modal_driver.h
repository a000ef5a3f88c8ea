#pragma once
// Driving modal dialogs from tests: the action is queued before the dialog
// runs its own event loop and acts on the dialog once it is the active
// modal widget, so no test sleeps.
#include <QWidget>

#include <functional>

namespace kx::test {

// Runs action with the active modal widget as soon as there is one (it
// retries on the event loop until then, with a deadline of some seconds).
void OnModal(std::function<void(QWidget*)> action);
// Clicks the visible button with that object name in the modal dialog.
void ClickOnModal(const char* buttonName);
// Sends a key press to the modal dialog.
void KeyOnModal(Qt::Key key);

}  // namespace kx::test
