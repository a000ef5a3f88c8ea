#pragma once
// The click actions of user form controls: the nine action methods the
// design form publishes, which stored control classes can have one, and a
// control's action as its stored OnClick handler.
#include <string>

namespace kx {

struct TComponentText;

inline constexpr int kClickActionCount = 9;
// "PostChanges", "CloseWindow", ... "DirectScript"; empty outside 0..8.
const std::string& ClickActionMethod(int index);
// The index of a method name (any case), -1 for none.
int ClickActionIndex(const std::string& method);
// The action's language text, empty for none.
std::string ClickActionName(int index);

bool IsClickableControl(const TComponentText& control);
// The index of the control's OnClick action, -1 when it has none or is not clickable.
int GetClickAction(const TComponentText& control);
// Sets the action of a clickable control; -1 removes it. False for a control
// that cannot have one.
bool SetClickAction(TComponentText& control, int index);

}  // namespace kx
