#pragma once
// The rows of the designer's click events grid: the control's click action
// and, for a script function, a plug-in function or a direct script, its
// details in the control's event entry.
#include <string>
#include <vector>

#include "client/ui/designer/grids/ufd_grid_editor.h"

namespace kx {

class TEventExtraData;
class TScriptCache;

enum TEventRowKind { erAction = 0, erScriptFunction = 1, erPlugInFunction = 2, erParams = 3, erDirectScript = 4 };

// No rows without an entry or for a control that cannot be clicked.
std::vector<int> EventRowKinds(const TEventExtraData* entry);
std::string EventRowCaption(int row);
std::string EventRowValue(const TEventExtraData& entry, int row);

// The script functions row 1 offers: "<script name>: <description>" of every
// described method of the enabled scripts whose LangID is empty or langId.
std::vector<std::string> ScriptFunctionEntries(const TScriptCache* cache, const std::string& langId);
TGridRowEditor EventRowEditor(const TEventExtraData& entry, const TScriptCache* cache, const std::string& langId,
                              int row);

// Parameters as the grid shows them ("a, b") and as typed: comma text, one
// parameter a line.
std::string JoinEventParams(const std::string& params);
std::string SplitEventParams(const std::string& text);

// What a new action (0 = none, 1..9 the actions) did: whether the entry
// changed and whether a direct script's code went with it.
struct TActionChange {
    bool changed = false;
    bool hadAction = false;
};
TActionChange ApplyEventAction(TEventExtraData& entry, int chosen);
// Row 1: the function of the entry text among the enabled scripts of
// exactly that LangID; none found leaves command and alias empty.
bool ApplyScriptFunction(TEventExtraData& entry, const TScriptCache* cache, const std::string& langId,
                         const std::string& text);
bool ApplyPlugInFunction(TEventExtraData& entry, const std::string& text);
bool ApplyEventParams(TEventExtraData& entry, const std::string& text);

}  // namespace kx
