/*
 * Composes a control's hint from a first line and up to three optional parts: mapping, calculation
 * and click event. Each part function returns an empty string when it has nothing to show, and
 * otherwise starts with a blank line, so SurfaceHint can simply join them. Line breaks and indents
 * are put in as plain text.
 */
#include "client/ui/designer/ufd_surface_hint.h"

#include "client/core/forms/code_gen_entries.h"
#include "client/ui/designer/grids/ufd_click_actions.h"
#include "client/ui/designer/grids/ufd_mapping_rows.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

constexpr const char* kIndent = "    ";
constexpr size_t kLongestCode = 512;
constexpr int kScriptFunction = 6, kPlugInFunction = 7, kDirectScript = 8;

// The search goes on after the inserted text, so a replacement that contains the searched text,
// such as a line break with an indent, is not replaced again. The searched text must not be empty,
// or the loop would not end.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Code shown indented under its heading, cut where it grows too long.
std::string IndentedCode(const std::string& code) {
    // Windows line ends become "\n" first, so no "\r" of such a pair stays in front of an indent.
    // The first line gets no indent here.
    std::string text = Replaced(Replaced(code, "\r\n", "\n"), "\n", std::string("\n") + kIndent);
    // The limit counts bytes, with the inserted indents included.
    return text.size() > kLongestCode ? text.substr(0, kLongestCode) : text;
}

std::string SpecificMappingLine(const TMapping& m) {
    std::string line = SpecHiText(m.FSourceObject);
    // A mapping with index 0 and both key numbers 0 shows neither title nor index. With title
    // "Owner" and index 2, the object's text is followed by " Owner [2] : " and the field.
    const bool keyed = !(m.FIndex == 0 && m.FKey.DbID == 0 && m.FKey.ID == 0);
    if (keyed) {
        if (!m.FTitle.empty()) line += " " + m.FTitle;
        if (m.FIndex > 0) line += " [" + std::to_string(m.FIndex) + "] ";
    }
    line += ": " + SpecLoText(m.FSourceField);
    if (m.FSourceField == "VALUE") line += "/" + DataPartText(m.FDataPart);
    if (m.FSourceField == "TARGET") {
        line += std::string("\n") + kIndent + LangConst("UF_MAPITEM_SELSRCNAME") + ": ";
        // With source kind 0 the caption above stays without a value.
        if (m.FSourceKind > 0) {
            line += SelSourceText(m.FSourceKind) + " - " + m.FSourceName;
            if (!m.FSourceSection.empty()) line += " (" + m.FSourceSection + ")";
        }
    }
    return line;
}

std::string SqlMappingLine(const TMapping& m) {
    std::string line = m.FSourceObject + "." + m.FSourceField;
    // A binary field shows its destination even if a barcode type is set. For other fields, type
    // "EAN" with format "13" gives " (EAN:13)", and without a format " (EAN)".
    if (m.FSourceField == "DATA_BINARY")
        line += " (" + DestinationText(m.FDestination) + ")";
    else if (!m.FBarcodeType.empty())
        line += " (" + m.FBarcodeType + (m.FFormatted.empty() ? "" : ":" + m.FFormatted) + ")";
    return line;
}

std::string MappingPart(const TSurfaceHintInput& in) {
    if (!in.Mapping || in.Mapping->FSourceObject.empty()) return {};
    return "\n\n" + in.MappingCaption + ":\n" + kIndent +
           (in.Mapping->FIsSQL ? SqlMappingLine(*in.Mapping) : SpecificMappingLine(*in.Mapping));
}

std::string CalculationPart(const TSurfaceHintInput& in) {
    const TComponentProperty* hint = in.Control->FindProperty("Hint");
    // A hint without "$" is taken as an ordinary hint, and no script is loaded for it.
    if (!in.HintCalculations || !hint || hint->Value.text.find('$') == std::string::npos) return {};
    // The cast is there because the control is const in the input, while the script object is
    // built on a non-const one. Here the script is only loaded and read.
    TControlScript script(const_cast<TComponentText*>(in.Control));
    script.Load();
    // Language 0 means there is no script in a code language: the hint's own text is then shown as
    // the expression.
    if (script.FLanguage != 0)
        return "\n\n" + std::string(CodeEntryLanguageName(script.FLanguage)) + ":" + IndentedCode(script.FText);
    // The caption comes from an action, so the "&" that marks its shortcut letter is taken out.
    return "\n\n" + Replaced(in.ExpressionCaption, "&", "") + ":\n" + kIndent + hint->Value.text;
}

std::string EventPart(const TSurfaceHintInput& in) {
    const int action = IsClickableControl(*in.Control) ? GetClickAction(*in.Control) : -1;
    // -1 stands for a control that cannot be clicked and ends here together with any negative
    // action.
    if (action < 0 || !in.Event) return {};
    std::string text = "\n\n" + in.EventsCaption + ":\n" + kIndent + LangConst("UF_EVENT_ONCLICK") + ": ";
    // Parameters stored one per line are joined: "A\r\nB" gives "(A, B)". The pair is replaced
    // before the single "\n", so each break yields one comma.
    if (action == kScriptFunction || action == kPlugInFunction)
        text += std::string("\n") + kIndent + in.Event->FAlias + " (" +
                Replaced(Replaced(in.Event->FParams, "\r\n", ", "), "\n", ", ") + ")";
    if (action == kDirectScript)
        text += std::string("\n") + kIndent + in.Event->FCommand + ":\n" + kIndent + IndentedCode(in.Event->GetText());
    return text;
}

}  // namespace

std::string SurfaceHint(const TSurfaceHintInput& in) {
    // The part functions use the control without testing it, so this check has to come first.
    if (!in.Control) return {};
    return in.Control->Name + ": " + in.Control->ClassName + MappingPart(in) + CalculationPart(in) + EventPart(in);
}

}  // namespace kx
