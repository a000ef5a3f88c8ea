/*
 * Keeps the installed callbacks in function-local statics and forwards calls to them, doing
 * nothing while a callback is empty.
 */
#include "client/ui/pickers/picker_hooks.h"

#include <utility>

namespace kx {
namespace {

// Built on first use, so a hook can be installed even during static initialisation of another
// source file.
TFillPlacesHook& FillHook() {
    static TFillPlacesHook hook;
    return hook;
}

std::pair<TPlugInFormHook, TPlugInFormHook>& FormHooks() {
    static std::pair<TPlugInFormHook, TPlugInFormHook> hooks;
    return hooks;
}

}  // namespace

void SetFillPlacesHook(TFillPlacesHook hook) { FillHook() = std::move(hook); }

bool FillPlaces(QWidget* form, TOutlookBar* places, TConnectionRec* connection, TPickerSecondList* second) {
    if (!FillHook()) return false;
    FillHook()(form, places, connection, second);
    return true;
}

void SetPlugInFormHooks(TPlugInFormHook init, TPlugInFormHook deinit) {
    // Replaces both hooks at once; an empty argument removes that hook.
    FormHooks() = {std::move(init), std::move(deinit)};
}

void PlugInInitForm(QWidget* form) {
    if (FormHooks().first) FormHooks().first(form);
}

void PlugInDeInitForm(QWidget* form) {
    if (FormHooks().second) FormHooks().second(form);
}

}  // namespace kx
