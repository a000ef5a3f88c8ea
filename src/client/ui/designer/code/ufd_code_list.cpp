/*
 * Edits the design buffer's scripts, conditions and selects on behalf of the code list. Hint
 * scripts are held as pointers into the buffer: they are gathered, ordered or converted, and
 * removed only once nothing reads them any more. Changes to a control script are posted after its
 * fields are set. Names are compared in upper case or without regard to case for controls and
 * scripts, but exactly for selects.
 */
#include "client/ui/designer/code/ufd_code_list.h"

#include <algorithm>
#include <functional>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/code/ufd_code_kinds.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

// The script item made of a control script.
void ConvertOne(TBuffer& buffer, TControlScript& script, const std::string& name, int kind) {
    TScriptData data;
    data.Name = name;
    data.Kind = uint8_t(kind);
    data.Order = script.FOrder;
    data.Text = script.GetText();
    data.Depends = JoinNames(script.FDependencies);
    TScript* item = buffer.AddScript(name, kind);
    item->Assign(data);
    // Kind 1 items keep the order and dependencies copied from the hint; for other kinds they are
    // handed to the parser along with the item's text.
    if (kind != 1) ParseScriptDependencies(item->GetText(), item->FDependencies, item->FOrder);
    item->SetModified(true);
}

// The hint goes with its control script.
void DropHint(TBuffer& buffer, TControlScript* script) {
    // The emptied text is posted before the removal, while the control script is still in the
    // buffer.
    script->FText.clear();
    script->FLanguage = 0;
    script->Post();
    buffer.RemoveControlScript(script);
}

// Visits all descendants, a parent before its children, but not the component passed in.
void ForEachComponent(const TComponentText& parent, const std::function<void(const TComponentText&)>& visit) {
    for (const TComponentText& child : parent.Children) {
        visit(child);
        ForEachComponent(child, visit);
    }
}

// The item at from moves to to, the ones between one place towards from.
void MoveItem(std::vector<TControlScript*>& items, size_t from, size_t to) {
    // With from 0 and to 2, A B C becomes B C after the erase and B C A after the insert, so the
    // moved item ends right behind the one that stood at to.
    TControlScript* moved = items[from];
    items.erase(items.begin() + long(from));
    items.insert(items.begin() + long(to), moved);
}

// Exchange sort in which -1 means no number and goes last: orders 3, -1, 1 become 1, 3, -1.
void OrderByNumber(std::vector<TControlScript*>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t b = i + 1; b < items.size(); ++b)
            if (items[b]->FOrder != -1 && (items[i]->FOrder == -1 || items[i]->FOrder > items[b]->FOrder))
                std::swap(items[i], items[b]);
}

// Each script goes behind the scripts it depends on, once over the list.
void OrderByDependencies(std::vector<TControlScript*>& items) {
    // A single pass, so scripts that depend on each other in a circle cannot keep it running.
    for (size_t j = 0; j < items.size(); ++j) {
        const size_t count = items[j]->FDependencies.size();
        // A move puts another script at j, whose dependency list may be shorter than count; the
        // second bound keeps k inside it.
        for (size_t k = 0; k < count && k < items[j]->FDependencies.size(); ++k) {
            const std::string& dependency = items[j]->FDependencies[k];
            const auto found = std::find_if(items.begin(), items.end(), [&](const TControlScript* s) {
                return s->FControl && SameTextAscii(s->FControl->Name, dependency);
            });
            const size_t l = size_t(found - items.begin());
            // A dependency already in front, the script itself or a name not in the list causes no
            // move.
            if (found != items.end() && l > j) MoveItem(items, j, l);
        }
    }
}

}  // namespace

TScript* AddPassScript(TBuffer& buffer) {
    // With three items in the buffer the name is "Script 4".
    return buffer.AddScript("Script " + std::to_string(buffer.ScriptCount() + 1), 1);
}

// The caller must pass the name in upper case, since only the buffer's names are converted here.
bool NamesCodeItem(const TBuffer& buffer, const std::string& upperName) {
    for (int i = 0; i < buffer.ControlScriptCount(); ++i) {
        const TComponentText* control = buffer.ControlScripts(i)->FControl;
        if (control && AsciiUpperCase(control->Name) == upperName) return true;
    }
    for (int i = 0; i < buffer.ScriptCount(); ++i)
        if (AsciiUpperCase(buffer.Scripts(i)->FName) == upperName) return true;
    return false;
}

TScript* AddSimpleScriptFor(TBuffer& buffer, const TComponentText* control) {
    // This test also turns away a null control, so the name can be read below.
    if (!IsCalculableControl(control)) return nullptr;
    const std::string name = AsciiUpperCase(control->Name);
    if (NamesCodeItem(buffer, name)) return nullptr;
    return buffer.AddScript(name, 4);
}

std::vector<TControlScript*> PascalControlScripts(const TBuffer& buffer) {
    std::vector<TControlScript*> scripts;
    for (int i = 0; i < buffer.ControlScriptCount(); ++i)
        if (buffer.ControlScripts(i)->FLanguage == kLanguagePascal) scripts.push_back(buffer.ControlScripts(i));
    return scripts;
}

// The input order matters as the starting order for scripts without a number. If A has order 1 and
// depends on B with order 2, sorting gives A B, the dependency pass gives B A, and both are
// renumbered and returned.
std::vector<TControlScript*> NumberCalculatedScripts(const std::vector<TControlScript*>& inTreeOrder) {
    std::vector<TControlScript*> items;
    for (TControlScript* script : inTreeOrder)
        if (script && script->FLanguage == kLanguagePascal) items.push_back(script);
    OrderByNumber(items);
    OrderByDependencies(items);
    std::vector<TControlScript*> renumbered;
    for (size_t p = 0; p < items.size(); ++p) {
        // A script that already has its place's number is neither posted nor returned.
        if (items[p]->FOrder == int(p) + 1) continue;
        items[p]->SetOrder(int(p) + 1);
        items[p]->Post();
        renumbered.push_back(items[p]);
    }
    return renumbered;
}

std::vector<THintConversion> HintConversions(const TBuffer& buffer) {
    std::vector<THintConversion> entries;
    for (int i = 0; i < buffer.ControlScriptCount(); ++i) {
        TControlScript* script = buffer.ControlScripts(i);
        if (script->FLanguage == kLanguagePascal) continue;
        const std::string& text = script->GetText();
        // Only the shown text is cut: 250 bytes become 200 and the four of " ...". The search for
        // "$" covers the whole text, so a calculation beyond the cut still ticks the entry.
        entries.push_back({script, text.size() > 200 ? text.substr(0, 200) + " ..." : text,
                           text.find('$') != std::string::npos});
    }
    return entries;
}

// Entries must come from this buffer's present control scripts, as their pointers are followed
// here. PascalScript items keep the control's spelling, simple ones get the name in upper case.
// Entries made by HintConversions leave PascalScript out, so no script is converted by both loops.
TConversionCount ConvertHintScripts(TBuffer& buffer, const std::vector<THintConversion>& entries) {
    // Called for its effect on the template, even when nothing is converted afterwards.
    buffer.Template().GetScriptsElement();
    TConversionCount count;
    std::vector<TControlScript*> converted;
    for (TControlScript* script : PascalControlScripts(buffer)) {
        ConvertOne(buffer, *script, script->FControl->Name, 1);
        converted.push_back(script);
        ++count.Pas;
    }
    for (const THintConversion& entry : entries) {
        if (!entry.Checked || !entry.Script || !entry.Script->FControl) continue;
        ConvertOne(buffer, *entry.Script, AsciiUpperCase(entry.Script->FControl->Name), 4);
        converted.push_back(entry.Script);
        ++count.Simple;
    }
    // Removal waits until both loops are done, because converting reads the script's text and
    // control, and removing inside the loops would change the list being worked from.
    for (TControlScript* script : converted) DropHint(buffer, script);
    return count;
}

std::string ConversionMessage(const TConversionCount& count) {
    return "Bylo převedeno " + std::to_string(count.Pas) + " PAS a " + std::to_string(count.Simple) +
           " jednoduchých skriptů, proveďte kontrolu.";
}

std::vector<std::string> ModifiedConditionNames(const TComponentText& form) {
    std::vector<std::string> names;
    ForEachComponent(form, [&](const TComponentText& c) {
        if (IsConditionSourceControl(&c)) names.push_back(AsciiUpperCase(c.Name));
    });
    // Sorted by name, so the tree order is lost; equal names all stay in the list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ModifiedCondition(const std::string& caption) { return "<" + caption + ">"; }
std::string ExistsCondition(const std::string& caption) { return "[" + caption + "]"; }

std::string XPathOfCondition(const std::string& condition) {
    // Conditions in the "<NAME>" or "[UPDATE_n]" form end here with an empty result; a single
    // quote mark alone gives an empty XPath as well.
    if (condition.empty() || condition.front() != '"') return {};
    std::string xpath = condition.substr(1);
    if (!xpath.empty() && xpath.back() == '"') xpath.pop_back();
    return xpath;
}

std::string XPathCondition(const std::string& xpath) { return "\"" + xpath + "\""; }

namespace {

std::string UfdTrimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

TSelectNameCheck CheckSelectName(const TBuffer& buffer, const TSQLSelect& select, const std::string& name) {
    const std::string trimmed = UfdTrimmed(name);
    if (trimmed.empty()) return TSelectNameCheck::Empty;
    // Tested before the dot, so a select whose present name holds one may keep it.
    if (trimmed == select.FName) return TSelectNameCheck::Unchanged;
    if (trimmed.find('.') != std::string::npos) return TSelectNameCheck::HasDot;
    // The select itself is skipped by address, and the comparison is case-sensitive.
    for (int i = 0; i < buffer.SelectCount(); ++i)
        if (buffer.Selects(i) != &select && buffer.Selects(i)->FName == trimmed) return TSelectNameCheck::Taken;
    return TSelectNameCheck::Accepted;
}

TSelectNameCheck RenameSelect(TBuffer& buffer, TSQLSelect& select, const std::string& name) {
    const TSelectNameCheck check = CheckSelectName(buffer, select, name);
    if (check != TSelectNameCheck::Accepted) return check;
    // The old name is copied, as the mappings are matched against it.
    const std::string old = select.FName, renamed = UfdTrimmed(name);
    for (int i = 0; i < buffer.MappingCount(); ++i) {
        TMapping& m = *buffer.Mappings(i);
        // The two fields are tested separately, since one mapping can name the select in both.
        if (m.FIsSQL && m.FSourceObject == old) m.FSourceObject = renamed;
        if (m.FSourceKind == 1 && m.FSourceName == old) m.FSourceName = renamed;
    }
    select.SetName(renamed);
    return check;
}

// The name is trimmed again so that the message quotes it as it was judged.
std::string SelectNameRefusal(TSelectNameCheck check, const std::string& name) {
    switch (check) {
    case TSelectNameCheck::Empty: return LangConst("UFD_SELECT_NAME_EMPTY", "Název SQL selektu nesmí být prázdný.");
    case TSelectNameCheck::HasDot:
        return LangFormat("UFD_SELECT_NAME_DOT", {UfdTrimmed(name)}, "Název SQL selektu \"%s\" nesmí obsahovat tečku.");
    case TSelectNameCheck::Taken:
        return LangFormat("UFD_SELECT_NAME_TAKEN", {UfdTrimmed(name)}, "SQL selekt \"%s\" ve formuláři již je.");
    default: return {};
    }
}

}  // namespace kx
