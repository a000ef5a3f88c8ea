/*
 * Holds the working copies of a form's SQL statements, scripts, events, mappings and header while
 * they are edited. Text entries share one cycle: Load fills the working fields, setters change
 * them and raise FModified, and Post commits them. Where the committed state lives differs: SQL
 * entries keep a second set of fields, control scripts use the component's Hint property, and
 * events use their command and parameters. Mappings and the header have no such cycle and take
 * changes at once. Records from the template come in through constructors or Assign and go out
 * through AssignTo, WriteTo or the stored fields.
 */
#include "client/core/forms/code_gen_entries.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// The index is the language number kept in FLanguage. The names are also written into hints and
// event commands, so renaming one would stop stored forms from being recognised. Numbers 0 to 3
// have no name.
constexpr std::array<std::string_view, 9> kLanguageNames{"", "", "", "", "PascalScript", "VBScript",
                                                         "JavaScript", "SQL", "XML"};
// Attributes the mapping writes itself, and the filled form's own.
constexpr std::array<std::string_view, 20> kOwnAttributes{
    "kind",      "source",     "index",     "key_db",    "key_id",   "title",    "barcode_type",
    "formatted", "data_part",  "destination", "src-kind", "src-name", "src-sec", "sel_c-data",
    "sel_place", "selected_column_name", "not-exists", "def-null", "right", "reg_type_id"};

std::string HintOf(const TComponentText* control) {
    const TComponentProperty* hint = control ? control->FindProperty("Hint") : nullptr;
    return hint ? hint->Value.text : std::string();
}

// Replaces the value of the first Hint property, or adds one. Empty text leaves a property with an
// empty value; the property is not removed.
void SetHint(TComponentText* control, const std::string& text) {
    if (!control) return;
    for (TComponentProperty& p : control->Properties)
        if (SameTextAscii(p.Name, "Hint")) {
            p.Value = TComponentValue::MakeString(text);
            return;
        }
    control->Properties.push_back({"Hint", TComponentValue::MakeString(text)});
}

std::string JoinComma(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// Drops empty pieces but does not trim: "a,,b" gives "a" and "b", while "a, b" gives "a" and " b".
// Empty text gives an empty list.
std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The whole text must be a number: "12" gives 12, while "12x", an empty text and a value too large
// for 64 bits give 0.
int64_t ToInt64(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Words that end the part of a script in which an order comment is looked for. The argument must
// already be in upper case.
bool IsHeaderEnd(const std::string& upper) {
    return upper == "TYPE" || upper == "CONST" || upper == "VAR" || upper == "FUNCTION" || upper == "PROCEDURE" ||
           upper == "BEGIN";
}

// A word of a script and its place in the split lines. The text is upper-cased for comparing,
// which keeps its length, so column and text.size() still mark the word in the original line.
struct Word {
    size_t line, column;
    std::string text;
};

}  // namespace

std::string_view CodeEntryLanguageName(int language) {
    return language >= 0 && language < static_cast<int>(kLanguageNames.size()) ? kLanguageNames[language] : "";
}

// ---- TCodeBuffer ----

void TCodeBuffer::SetText(const std::string& text) {
    // Without this check, StoreEditorState would mark an entry as modified even when nothing was
    // typed.
    if (text == FText) return;
    FText = text;
    FModified = true;
}

void TCodeBuffer::StoreEditorState(const ICodeEditor& editor) {
    SetText(editor.GetText());
    FSelStart = editor.SelStart();
    FSelEnd = editor.SelEnd();
}

void TCodeBuffer::RestoreEditorState(ICodeEditor& editor) const {
    // The text goes in first because the selection offsets refer to it.
    editor.SetText(FText);
    editor.SetSelection(FSelStart, FSelEnd);
}

// ---- SQL ----

TSQLSelect::TSQLSelect(const TUserFormSelectSQL& record) {
    // Load copies the stored fields over the working ones, so the stored ones must be filled
    // before it runs.
    FName = FStoredName = record.Name;
    FStoredText = record.SQL;
    Load();
}

// Commits text and name. Until then the stored pair keeps the last committed state, and Load goes
// back to it.
void TSQLSelect::Post() {
    FStoredText = FText;
    FStoredName = FName;
    TCodeBuffer::Post();
}

void TSQLSelect::Load() {
    FName = FStoredName;
    FText = FStoredText;
    TCodeBuffer::Load();
}

void TSQLSelect::SetName(const std::string& name) {
    if (name == FName) return;
    FName = name;
    FModified = true;
}

TSQLUpdate::TSQLUpdate(const TUserFormUpdateSQL& record) {
    FCondition = FStoredCondition = record.On;
    FStoredText = record.SQL;
    Load();
}

void TSQLUpdate::Post() {
    FStoredText = FText;
    FStoredCondition = FCondition;
    TCodeBuffer::Post();
}

void TSQLUpdate::Load() {
    FCondition = FStoredCondition;
    FText = FStoredText;
    TCodeBuffer::Load();
}

void TSQLUpdate::SetCondition(const std::string& condition) {
    if (condition == FCondition) return;
    FCondition = condition;
    FModified = true;
}

void TCodeScript::SetLanguage(int language) {
    if (language == FLanguage) return;
    FLanguage = language;
    FModified = true;
}

// ---- Control scripts ----

void TControlScript::Load() {
    // A script hint starts with its language name, a colon and CR LF. For "PascalScript:", CR LF,
    // "x := 1;" the prefix is 15 characters long, and "x := 1;" remains as the text. Anything else
    // is a plain hint: language 0, with the whole hint as text.
    const std::string hint = HintOf(FControl);
    FIsNew = hint.empty();
    FLanguage = 0;
    FText = hint;
    // Starts at Pascal to pass over the unnamed languages. Their prefix would be a bare colon and
    // line break, which could match a plain hint.
    for (int language = kLanguagePascal; language < static_cast<int>(kLanguageNames.size()); ++language) {
        const std::string prefix = std::string(kLanguageNames[language]) + ":\r\n";
        if (hint.rfind(prefix, 0) == 0) {
            FLanguage = language;
            FText = hint.substr(prefix.size());
            break;
        }
    }
    if (FLanguage == kLanguagePascal) ParseScriptDependencies(hint, FDependencies, FOrder);
    TCodeScript::Load();
}

void TControlScript::Post() {
    // Empty text drops the language prefix as well, so an emptied script leaves an empty hint,
    // which loadParts skips at the next opening.
    const std::string hint = FLanguage != 0 && !FText.empty()
                                 ? std::string(CodeEntryLanguageName(FLanguage)) + ":\r\n" + FText
                                 : FText;
    SetHint(FControl, hint);
    if (FLanguage == kLanguagePascal) {
        ParseScriptDependencies(hint, FDependencies, FOrder);
    } else {
        // Only Pascal hints carry dependencies and an order, so values from an earlier language
        // must not linger. An order of -1 is what SetOrderComment takes as "no order comment yet".
        FDependencies.clear();
        FOrder = -1;
    }
    TCodeScript::Post();
}

// ---- Named scripts ----

void TScript::reparse() {
    // For kinds 2 to 4 the text is the source of dependencies and order. Other kinds keep the
    // values that came with the record.
    if (FKind >= 2 && FKind <= 4) ParseScriptDependencies(FText, FDependencies, FOrder);
}

void TScript::Post() {
    reparse();
    TCodeScript::Post();
}

void TScript::Assign(const TScriptData& data) {
    FDependencies = SplitComma(data.Depends);
    FOrder = data.Order;
    FName = data.Name;
    FKind = data.Kind;
    // Kind 1 is Pascal; kinds 2, 3 and 4 become languages 1, 2 and 3. SetKind applies the same
    // rule, and the two must stay in step.
    FLanguage = FKind == 1 ? kLanguagePascal : FKind - 1;
    FText = data.Text;
    Load();
}

void TScript::AssignTo(TScriptData& data) {
    // Parsed again so that the record agrees with the text even if it changed after the last Post.
    reparse();
    data.Depends = JoinComma(FDependencies);
    data.Order = FOrder;
    data.Name = FName;
    data.Kind = static_cast<uint8_t>(FKind);
    data.Text = FText;
}

void TScript::SetKind(int kind) {
    if (kind == FKind) return;
    FKind = kind;
    FLanguage = kind == 1 ? kLanguagePascal : kind - 1;
    FModified = true;
}

void TScript::SetOrder(int order) { SetOrderComment(FText, FOrder, order, FModified); }

// Works on the text without the language prefix, so a new comment becomes the first line of the
// code. The component's hint changes only on Post.
void TControlScript::SetOrder(int order) { SetOrderComment(FText, FOrder, order, FModified); }

// Puts the given order into the script's order comment. With a current order of -1 a comment is
// added in front: "begin" with order 3 becomes "//ORDER 3", CR LF, "begin". Otherwise the comment
// is searched for word by word and only its number is replaced, so spacing and case within the
// lines survive.
void SetOrderComment(std::string& text, int& current, int order, bool& modified) {
    if (order == current) return;
    if (current == -1) {
        text = "//ORDER " + std::to_string(order) + "\r\n" + text;
        current = order;
        modified = true;
        return;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    std::vector<Word> words;
    for (size_t l = 0; l < lines.size(); ++l) {
        size_t pos = 0;
        // Words are split at spaces only, so a tab stays part of its word. Runs of spaces give no
        // empty words but still count towards the column.
        while (pos <= lines[l].size()) {
            size_t end = lines[l].find(' ', pos);
            if (end == std::string::npos) end = lines[l].size();
            if (end > pos) words.push_back({l, pos, AsciiUpperCase(lines[l].substr(pos, end - pos))});
            pos = end + 1;
        }
    }
    // The search ends at the first declaration or BEGIN, so a similar comment further down in the
    // code is left alone. Without such a word the whole text is searched.
    size_t headerEnd = words.size();
    for (size_t i = 0; i < words.size(); ++i)
        if (IsHeaderEnd(words[i].text)) {
            headerEnd = i;
            break;
        }
    for (size_t i = 0; i < headerEnd; ++i) {
        size_t number = 0;
        const std::string& w = words[i].text;
        // Accepts "//ORDER 5", "// ORDER 5", "{ORDER 5}" and "{ ORDER 5 }" in upper or lower case;
        // number becomes the index of the word that holds the value.
        if ((w == "//" || w == "{") && i + 2 < words.size() && words[i + 1].text == "ORDER") number = i + 2;
        else if ((w == "//ORDER" || w == "{ORDER") && i + 1 < words.size()) number = i + 1;
        else continue;
        if (number + 1 >= words.size()) break;  // nothing follows: no order comment
        const Word& target = words[number];
        // A brace written directly after the number is part of the same word and has to be put
        // back, or the comment would run on into the code: "5}" with order 7 becomes "7}".
        const bool closed = !target.text.empty() && target.text.back() == '}';
        lines[target.line].replace(target.column, target.text.size(),
                                   std::to_string(order) + (closed ? "}" : ""));
        break;
    }
    // The lines were stored without their endings and are joined with CR LF. A lone LF therefore
    // becomes CR LF, and a last line without an ending gains one.
    text.clear();
    for (const std::string& line : lines) text += line + "\r\n";
    current = order;
    modified = true;
}

// ---- Event data ----

void TEventExtraData::Load() {
    // A command that is a language name selects that language. For any other command Pascal is
    // only the preset, and FCommand keeps its value.
    FLanguage = kLanguagePascal;
    for (int language = kLanguagePascal; language < static_cast<int>(kLanguageNames.size()); ++language)
        if (!FCommand.empty() && FCommand == kLanguageNames[language]) FLanguage = language;
    FText = FParams;
    TCodeScript::Load();
}

void TEventExtraData::Post() {
    // Only code entries take command and parameters from the editor fields. Doing this for a plain
    // command would replace it with a language name.
    if (FParamsAsCode) {
        FCommand = std::string(CodeEntryLanguageName(FLanguage));
        FParams = FText;
    }
    TCodeScript::Post();
}

// A plain command may stand without parameters, but a code entry without code counts as empty, and
// writeEvents leaves it out.
bool TEventExtraData::IsEmpty() const { return FCommand.empty() || (FParamsAsCode && FParams.empty()); }

void TEventExtraData::Assign(const TUserFormEventExtraData& data) {
    FEventName = data.Event;
    FCommand = data.Command;
    FAlias = data.Alias;
    FParams = data.Params;
    FParamsAsCode = data.ParamsInCDATA;
    Load();
}

void TEventExtraData::AssignTo(TUserFormEventExtraData& data) {
    Post();
    data.Tag = FControl ? FControl->Name : std::string();
    data.Event = FEventName;
    data.Command = FCommand;
    data.Alias = FAlias;
    data.Params = FParams;
    data.ParamsInCDATA = FParamsAsCode;
}

void TEventExtraData::Clear() {
    FEventName.clear();
    ClearCode();
    FAlias.clear();
}

// The flag has to be reset with the rest: left true, the next Post would write the language name
// back into FCommand. Event name and alias stay.
void TEventExtraData::ClearCode() {
    FCommand.clear();
    FParams.clear();
    FParamsAsCode = false;
    FText.clear();
}

// ---- Mapping ----

void TMapping::Clear() {
    // Only the component is carried over. Assigning a fresh mapping resets the rest, kept
    // attributes included.
    TComponentText* component = FComponent;
    *this = TMapping(component);
}

void TMapping::Assign(const TUserFormMapping& r) {
    FIsSQL = r.Kind == 1;
    FSourceObject = r.SourceObject;
    FSourceField = r.SourceField;
    FKey = r.Key;
    FIndex = r.Index;
    FTitle = r.Title;
    SetExtra(r.BarcodeType, r.Formatted, r.DataPart, r.Destination);
    SetSelectionSource(r.Selection.Kind, r.Selection.Name, r.Selection.Sec);
    FSelCondData = r.SelCondData;
    FSelPlace = r.SelPlace;
    FSelectedColumnName = r.SelectedColumnName;
    // Attributes outside kOwnAttributes are remembered and written back by WriteTo, so loading and
    // saving does not lose them. An attribute that gets its own field must be added to that list,
    // or its old value would be written over the new one.
    FKeptAttributes.clear();
    if (!r.Element) return;
    for (auto& [name, value] : r.Element.attributes())
        if (std::find(kOwnAttributes.begin(), kOwnAttributes.end(), name) == kOwnAttributes.end())
            FKeptAttributes.emplace_back(name, value);
}

void TMapping::AssignTo(TUserFormMapping& r) const {
    // Cleared first so that a reused record does not carry old values in fields that are not set
    // below.
    ClearUserFormMapping(r);
    r.Tag = FComponent ? AsciiUpperCase(FComponent->Name) : std::string();
    r.Kind = FIsSQL ? 1 : 0;
    r.Source = FSourceObject + "." + FSourceField;
    r.SourceObject = FSourceObject;
    r.SourceField = FSourceField;
    r.Key = FKey;
    r.Index = FIndex;
    r.Title = FTitle;
    r.BarcodeType = FBarcodeType;
    r.Formatted = FFormatted;
    r.DataPart = FDataPart;
    r.Destination = FDestination;
    r.Selection = {static_cast<uint8_t>(FSourceKind), FSourceName, FSourceSection};
    r.SelCondData = FSelCondData;
    r.SelPlace = FSelPlace;
    r.SelectedColumnName = FSelectedColumnName;
    // The is_array attribute is not in kOwnAttributes and travels as a kept attribute. Any number
    // but 0 sets the flag; text that is not a number counts as 0.
    for (const auto& [name, value] : FKeptAttributes)
        if (name == "is_array") r.IsArray = ToInt64(value) != 0;
}

void TMapping::WriteTo(XmlNode element) const {
    TUserFormMapping record;
    AssignTo(record);
    WriteUserFormMapping(record, element);
    // Written after the record, so a kept attribute wins over one of the same name that the record
    // has just written.
    for (const auto& [name, value] : FKeptAttributes) element.setAttr(name, value);
}

void TMapping::SetExtra(const std::string& barcodeType, const std::string& formatted, const std::string& dataPart,
                        int destination) {
    FBarcodeType = barcodeType;
    FFormatted = formatted;
    FDataPart = dataPart;
    FDestination = destination;
}

void TMapping::SetSelectionSource(int kind, const std::string& name, const std::string& section) {
    FSourceKind = kind;
    FSourceName = name;
    FSourceSection = section;
}

// ---- Header ----

THeader::THeader(const TTemplateHeader& record) : header_(record) {
    // The record's own LangID is not used: the current language is the default, and a language
    // found in Special replaces it.
    header_.LangID = LanguageManager().GetLangID();
    const std::string& special = record.Special;
    // Special is split at underscores into kind, language, database and id: "A_en_5_12" gives kind
    // A, language en, DbID 5 and ID 12. A shorter text fills only the parts it has, so "A_en"
    // leaves the class key at its default.
    const size_t first = special.find('_');
    specialKind_ = special.substr(0, first);
    if (first != std::string::npos) {
        const size_t second = special.find('_', first + 1);
        header_.LangID = special.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) {
            const std::string rest = special.substr(second + 1);
            const size_t third = rest.find('_');
            classKey_.DbID = ToInt64(rest.substr(0, third));
            if (third != std::string::npos) classKey_.ID = ToInt64(rest.substr(third + 1));
        }
    }
}

// The reverse of the split in the constructor. With an empty class key Special is empty, and the
// kind is only remembered in specialKind_ until a key is set.
void THeader::rebuildSpecial() {
    header_.Special = classKey_.IsEmpty() ? std::string()
                                          : specialKind_ + "_" + header_.LangID + "_" + std::to_string(classKey_.DbID) +
                                                "_" + std::to_string(classKey_.ID);
}

// Dots and slashes of both kinds are removed, not replaced: "a/b.c" becomes "abc".
void THeader::SetName(const std::string& name) {
    std::string clean;
    for (char c : name)
        if (c != '.' && c != '/' && c != '\\') clean += c;
    if (clean != header_.Name) header_.Name = clean;
}

// The language is part of Special, so the text has to be rebuilt with it.
void THeader::SetLangID(const std::string& langId) {
    header_.LangID = langId;
    rebuildSpecial();
}

void THeader::SetSpecialKind(const std::string& kind) {
    specialKind_ = kind;
    rebuildSpecial();
}

void THeader::SetClassKey(const TRPL_KEY& key) {
    classKey_ = key;
    rebuildSpecial();
}

}  // namespace kx
