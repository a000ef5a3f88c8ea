/*
 * Decides which rows an event entry has, what each shows, and how a new value is written back. The
 * action itself lives in the control's OnClick property, while its details live in the entry's
 * command, alias and parameters. The row kinds are derived from the action on each call, so a
 * changed action needs the rows built again. The Apply functions report whether anything changed,
 * which lets the caller skip that work.
 */
#include "client/ui/designer/grids/ufd_event_rows.h"

#include "client/core/forms/code_gen_entries.h"
#include "client/core/plugins/script_cache.h"
#include "client/ui/designer/grids/ufd_click_actions.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// An entry may lack a control; checking that here lets the functions below dereference FControl.
bool HasClickableControl(const TEventExtraData* entry) { return entry && entry->FControl && IsClickableControl(*entry->FControl); }

int EntryClickAction(const TEventExtraData& entry) { return HasClickableControl(&entry) ? GetClickAction(*entry.FControl) : -1; }

// Calls each described method of the listed scripts with its entry text.
template <class Visit>
void ForEachScriptFunction(const TScriptCache* cache, const std::string& langId, bool emptyLangToo, Visit visit) {
    if (!cache) return;
    for (int i = 0; i < cache->Count(); ++i) {
        const TScriptItem* item = cache->Item(i);
        // With emptyLangToo, scripts without a language match any langId; without it the two must
        // be equal.
        if (!item->Enabled || !(item->LangID == langId || (emptyLangToo && item->LangID.empty()))) continue;
        // Listing and lookup both get their text from here, so a chosen entry can be found again
        // by comparing strings.
        for (const auto& method : item->Methods())
            if (!method->Description.empty()) visit(*item, *method, item->Name + ": " + method->Description);
    }
}

}  // namespace

std::vector<int> EventRowKinds(const TEventExtraData* entry) {
    if (!HasClickableControl(entry)) return {};
    std::vector<int> rows = {erAction};
    // The cases are positions in the action table: 6 is ScriptFunction, 7 PlugInFunction, 8
    // DirectScript. Action 6 gives the kinds 0, 1, 3; action 2 or no action gives just 0.
    switch (EntryClickAction(*entry)) {
        case 6: rows.insert(rows.end(), {erScriptFunction, erParams}); break;
        case 7: rows.insert(rows.end(), {erPlugInFunction, erParams}); break;
        case 8: rows.push_back(erDirectScript); break;
        default: break;
    }
    return rows;
}

std::string EventRowCaption(int row) {
    switch (row) {
        case erAction: return LangConst("UF_EVENT_ONCLICK");
        case erScriptFunction: return LangConst("UF_EVENT_SCRIPTFNC");
        case erPlugInFunction: return LangConst("UF_EVENT_PLUGINFNC");
        case erParams: return LangConst("UF_EVENT_FNCPARAMS");
        case erDirectScript: return LangConst("UF_EVENT_DIRECTSCRIPT");
        default: return {};
    }
}

std::string EventRowValue(const TEventExtraData& entry, int row) {
    if (!entry.FControl) return {};
    switch (row) {
        case erAction: return ClickActionName(EntryClickAction(entry));
        case erScriptFunction: return entry.FAlias;
        case erPlugInFunction: return entry.FCommand;
        case erParams: return JoinEventParams(entry.FParams);
        case erDirectScript: return "(" + entry.FCommand + ")";
        default: return {};
    }
}

std::vector<std::string> ScriptFunctionEntries(const TScriptCache* cache, const std::string& langId) {
    std::vector<std::string> entries;
    ForEachScriptFunction(cache, langId, true,
                          [&](const TScriptItem&, const TScriptMethod&, const std::string& text) { entries.push_back(text); });
    return entries;
}

TGridRowEditor EventRowEditor(const TEventExtraData& entry, const TScriptCache* cache, const std::string& langId,
                              int row) {
    TGridRowEditor e;
    if (row == erAction) {
        // Entry 0 is the blank "no action", which shifts the actions up by one: action 6 is entry
        // 7, and -1 selects entry 0. ApplyEventAction takes the shift back out.
        e = {TGridRowEditor::List, {""}, EntryClickAction(entry) + 1, {}};
        for (int i = 0; i < kClickActionCount; ++i) e.entries.push_back(ClickActionName(i));
    } else if (row == erScriptFunction) {
        e = {TGridRowEditor::List, ScriptFunctionEntries(cache, langId), -1, entry.FAlias};
        // An alias that is not among the entries leaves current at -1, so the list shows no
        // choice; with duplicate texts the last one is selected.
        for (size_t i = 0; i < e.entries.size(); ++i)
            if (e.entries[i] == entry.FAlias) e.current = int(i);
    } else if (row == erDirectScript) {
        e = {TGridRowEditor::Button, {}, -1, EventRowValue(entry, row)};
    } else {
        e.text = EventRowValue(entry, row);
    }
    return e;
}

std::string JoinEventParams(const std::string& params) {
    std::string joined;
    // The separator depends on the text gathered so far, so the first parameter gets none: the
    // lines a and b become "a, b".
    for (const std::string& line : TextLines(params)) joined += (joined.empty() ? "" : ", ") + line;
    return joined;
}

std::string SplitEventParams(const std::string& text) {
    std::string lines;
    for (const std::string& item : SplitCommaQuoted(text)) lines += (lines.empty() ? "" : "\r\n") + item;
    return lines;
}

TActionChange ApplyEventAction(TEventExtraData& entry, int chosen) {
    TActionChange change;
    if (!HasClickableControl(&entry)) return change;
    const int current = GetClickAction(*entry.FControl);
    // chosen counts from 1 and current from 0: with action 6 set, choosing entry 7 is no change.
    // Values outside 0..9 are ignored too.
    if (chosen == current + 1 || chosen < 0 || chosen > kClickActionCount) return change;
    change = {true, current >= 0};
    // Clearing comes before the event name is set, so the new name is not lost with the old
    // action's details.
    if (change.hadAction) entry.Clear();
    SetClickAction(*entry.FControl, chosen - 1);
    if (chosen > 0) entry.FEventName = "onclick";
    return change;
}

bool ApplyScriptFunction(TEventExtraData& entry, const TScriptCache* cache, const std::string& langId,
                         const std::string& text) {
    // The alias holds the list text of the chosen function, so equal text means the same choice,
    // and its parameters are kept.
    if (text == entry.FAlias) return false;
    entry.FCommand.clear();
    entry.FAlias.clear();
    // The parameters were meant for the previous function and go with it.
    entry.FParams.clear();
    entry.FParamsAsCode = false;
    bool found = false;
    ForEachScriptFunction(cache, langId, false,
                          [&](const TScriptItem& item, const TScriptMethod& method, const std::string& entryText) {
                              // The visit cannot be stopped early, so found makes the first of
                              // several equal texts win.
                              if (found || entryText != text) return;
                              // For a script file "calc" and a method "Sum" the command is
                              // "script.calc.Sum".
                              entry.FCommand = "script." + item.FileName + "." + method.Name;
                              entry.FAlias = text;
                              found = true;
                          });
    return true;
}

bool ApplyPlugInFunction(TEventExtraData& entry, const std::string& text) {
    if (text == entry.FCommand) return false;
    entry.FCommand = text;
    return true;
}

bool ApplyEventParams(TEventExtraData& entry, const std::string& text) {
    const std::string lines = SplitEventParams(text);
    // Compared in stored form, one parameter a line, because the typed text uses commas and would
    // differ from FParams even when nothing was edited.
    if (lines == entry.FParams) return false;
    entry.FParams = lines;
    return true;
}

}  // namespace kx
