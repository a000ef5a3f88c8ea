#pragma once
// The behaviours of a user form's script functions that live beside the
// window's own, by routine name: dialogs and files, document frames,
// records, pickers and code lists. The list of declarations takes a
// routine's behaviour from here when it has none of its own.
#include <map>
#include <string>

#include "common/script/script_nodes.h"

class QObject;

namespace kx {

class TfrmUFDForm;

using TUfdFunctionMap = std::map<std::string, TScriptHostFunction>;

void AddUfdDialogFunctions(TfrmUFDForm& form, TUfdFunctionMap& map);
void AddUfdFrameFunctions(TfrmUFDForm& form, TUfdFunctionMap& map);
void AddUfdRecordFunctions(TfrmUFDForm& form, TUfdFunctionMap& map);
void AddUfdPickerFunctions(TfrmUFDForm& form, TUfdFunctionMap& map);

// The sender argument n of a call as an object of the window.
QObject* UfdSenderArg(TScriptCall& c, size_t n = 0);
void SetUfdResult(TScriptCall& c, bool value);

}  // namespace kx
