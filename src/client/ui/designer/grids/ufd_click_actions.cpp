/*
 * Translates between a control's stored OnClick handler and a numbered action. The number is the
 * position in one table of method names: reading looks the handler's text up there, writing stores
 * the table's name as an identifier. Both directions first require a listed control class, and the
 * control's own property list is the only state that changes.
 */
#include "client/ui/designer/grids/ufd_click_actions.h"

#include <algorithm>
#include <array>

#include "common/files/component_text.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// The order is a contract: EventRowKinds tests positions 6, 7 and 8, and ClickActionName builds
// its language key from the position, so moving a name changes both.
const std::array<std::string, kClickActionCount> kClickMethods = {
    "PostChanges", "CloseWindow", "SelectAnIcon", "PostChangesDontClose", "PostChangesAndResetFields",
    "ResetFields", "ScriptFunction", "PlugInFunction", "DirectScript"};

constexpr std::array<std::string_view, 9> kClickableClasses = {"TButton", "TJvXPButton", "TImage",
                                                               "TLabel",  "TPanel",      "TCheckBox",
                                                               "TRadioButton", "TBarcode", "TToolButton"};

// Returns a mutable position so that SetClickAction can erase or overwrite in place; end() means
// no handler.
std::vector<TComponentProperty>::iterator FindOnClick(TComponentText& control) {
    return std::find_if(control.Properties.begin(), control.Properties.end(),
                        [](const TComponentProperty& p) { return SameTextAscii(p.Name, "OnClick"); });
}

}  // namespace

const std::string& ClickActionMethod(int index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return index >= 0 && index < kClickActionCount ? kClickMethods[size_t(index)] : none;
}

int ClickActionIndex(const std::string& method) {
    for (int i = 0; i < kClickActionCount; ++i)
        if (SameTextAscii(kClickMethods[size_t(i)], method)) return i;
    return -1;
}

std::string ClickActionName(int index) {
    if (index < 0 || index >= kClickActionCount) return {};
    return LangConst("UF_EVENT_" + std::to_string(index));
}

bool IsClickableControl(const TComponentText& control) {
    return std::any_of(kClickableClasses.begin(), kClickableClasses.end(),
                       [&](std::string_view cls) { return SameTextAscii(cls, control.ClassName); });
}

int GetClickAction(const TComponentText& control) {
    if (!IsClickableControl(control)) return -1;
    const TComponentProperty* handler = control.FindProperty("OnClick");
    // A handler naming a method outside the table reads as -1, just like no handler.
    return handler ? ClickActionIndex(handler->Value.text) : -1;
}

bool SetClickAction(TComponentText& control, int index) {
    if (!IsClickableControl(control)) return false;
    auto it = FindOnClick(control);
    // Both ends count as removal, so 9 acts like -1; removing an absent handler still succeeds.
    if (index < 0 || index >= kClickActionCount) {
        if (it != control.Properties.end()) control.Properties.erase(it);
        return true;
    }
    const TComponentValue value = TComponentValue::MakeIdent(kClickMethods[size_t(index)]);
    if (it == control.Properties.end()) control.Properties.push_back({"OnClick", value});
    else it->Value = value;
    return true;
}

}  // namespace kx
