/*
 * Turns the properties of a designed component into editable text and takes edited text back.
 * DescribeProperty settles the kind, range and choices of a property; ValueOfText uses that
 * description to check the text and build a typed value; ApplyValue hands it to the property's
 * setter. After a successful set, the component's Stored and Loaded values are brought up to date,
 * so the setter must run before that bookkeeping. Text that cannot be used ends in an
 * EDesignError. Name stands apart: it is the object name, has no property map and goes through
 * Rename.
 */
#include "common/ui/designer/design_values.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <map>

#include "common/text/colour_utils.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/designer_texts.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/component_pictures.h"

namespace kx {

namespace {

using TIdents = std::vector<std::string>;

// The stored identifiers of the class library's enumerations and sets, by
// property name; a class name narrows a name that differs between classes.
struct TIdentTable {
    const char* ClassName;  // empty: any class
    const char* Property;
    // Decides how ValueOfText reads the text: Enumeration takes one of the identifiers, Set takes
    // a list of them.
    TValueKind Kind;
    TIdents Idents;
};

const std::vector<TIdentTable>& IdentTables() {
    using K = TValueKind;
    // DescribeProperty copies a row's identifiers into Choices in this order, and ValueOfText
    // accepts no others for that property. The spelling here is also the spelling of the resulting
    // value.
    static const std::vector<TIdentTable> tables = {
        {"", "Align", K::Enumeration, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}},
        {"", "Alignment", K::Enumeration, {"taLeftJustify", "taRightJustify", "taCenter"}},
        {"", "BorderStyle", K::Enumeration, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}},
        {"", "BevelInner", K::Enumeration, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}},
        {"", "BevelOuter", K::Enumeration, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}},
        {"", "BevelKind", K::Enumeration, {"bkNone", "bkTile", "bkSoft", "bkFlat"}},
        {"", "Layout", K::Enumeration, {"tlTop", "tlCenter", "tlBottom"}},
        {"", "ScrollBars", K::Enumeration, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}},
        {"", "State", K::Enumeration, {"cbUnchecked", "cbChecked", "cbGrayed"}},
        {"", "ViewStyle", K::Enumeration, {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}},
        {"", "CharCase", K::Enumeration, {"ecNormal", "ecUpperCase", "ecLowerCase"}},
        {"", "Position", K::Enumeration, {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                                          "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}},
        {"", "WindowState", K::Enumeration, {"wsNormal", "wsMinimized", "wsMaximized"}},
        {"", "FormStyle", K::Enumeration, {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}},
        {"", "TabPosition", K::Enumeration, {"tpTop", "tpBottom", "tpLeft", "tpRight"}},
        {"TComboBox", "Style", K::Enumeration, {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}},
        {"TBevel", "Style", K::Enumeration, {"bsLowered", "bsRaised"}},
        {"TBevel", "Shape", K::Enumeration, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}},
        {"", "Font.Pitch", K::Enumeration, {"fpDefault", "fpVariable", "fpFixed"}},
        {"", "Anchors", K::Set, {"akLeft", "akTop", "akRight", "akBottom"}},
        {"", "Font.Style", K::Set, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}},
        {"", "BorderIcons", K::Set, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}},
    };
    return tables;
}

const TIdentTable* IdentTableOf(const QObject* component, std::string_view name) {
    const std::string cls = StoredClassName(component);
    // A row for the component's own class wins wherever it stands in the table; the first general
    // row is only a fallback. Style on a TBevel finds bsLowered and bsRaised, while Style on a
    // class without a row finds nothing and is described by other means.
    const TIdentTable* any = nullptr;
    for (const TIdentTable& t : IdentTables()) {
        if (!SameTextAscii(t.Property, name)) continue;
        if (*t.ClassName == 0) any = any ? any : &t;
        else if (SameTextAscii(t.ClassName, cls)) return &t;
    }
    return any;
}

// The class a reference property names, by property.
const char* ReferencedClass(std::string_view name) {
    // The keys must be in upper case, because the name is converted to upper case before the
    // lookup.
    static const std::map<std::string, const char*> classes = {
        {"POPUPMENU", "TPopupMenu"}, {"MENU", "TMainMenu"}, {"IMAGES", "TImageList"}, {"ACTIVEPAGE", "TTabSheet"}};
    const auto it = classes.find(AsciiUpperCase(name));
    // An empty class tells DescribeProperty to offer components of any class.
    return it == classes.end() ? "" : it->second;
}

bool DesignNameIs(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return SameTextAscii(n, name); });
}

bool DesignEndsWith(std::string_view name, std::string_view tail) {
    // The length test comes first, since a name shorter than the tail would make the start
    // position wrap around.
    return name.size() >= tail.size() && SameTextAscii(name.substr(name.size() - tail.size()), tail);
}

TValueKind KindByValue(const TComponentValue& v) {
    switch (v.kind) {
        case TComponentValue::Integer: return TValueKind::Integer;
        case TComponentValue::String: return TValueKind::Text;
        case TComponentValue::List: return TValueKind::Lines;
        case TComponentValue::Binary: return TValueKind::Picture;
        case TComponentValue::Set: return TValueKind::Set;
        case TComponentValue::Ident:
            // The stored notation has no kind of its own for truth values: they are identifiers,
            // told apart only by their spelling.
            if (SameTextAscii(v.text, "True") || SameTextAscii(v.text, "False")) return TValueKind::Boolean;
            return TValueKind::Enumeration;
        default: return TValueKind::Other;
    }
}

TValueKind KindByName(std::string_view name) {
    // DescribeProperty comes here only when references, identifier tables and name endings have
    // not settled the kind. A name found here has its kind even while the property has no value to
    // judge by.
    if (DesignNameIs(name, {"Caption", "Hint", "Text", "EditMask", "PasswordChar"})) return TValueKind::Text;
    if (DesignNameIs(name, {"Visible", "Enabled", "ShowHint", "ParentShowHint", "ParentColor", "ParentFont", "ParentBackground",
                      "TabStop", "AutoSize", "WordWrap", "ReadOnly", "Default", "Cancel", "Checked", "Transparent",
                      "Stretch", "Center", "Proportional", "Sorted", "MultiLine", "AutoSelect", "HideSelection",
                      "WantReturns", "WantTabs", "Flat", "RowSelect", "KeyPreview", "ShowCaption"}))
        return TValueKind::Boolean;
    if (DesignNameIs(name, {"Tag", "TabOrder", "HelpContext", "MaxLength", "ItemIndex", "ImageIndex", "TabIndex", "BorderWidth",
                      "Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight", "Columns", "DropDownCount",
                      "Font.Height", "Font.Size", "Margin", "Spacing"}))
        return TValueKind::Integer;
    return TValueKind::Other;
}

// Places and sizes are held in 16 bits, as stored forms are read; every
// other whole number is a 32-bit integer.
void SetWholeNumberRange(TDesignProperty& p) {
    if (DesignNameIs(p.Name, {"Left", "Top"})) {
        p.Min = -32768;
        p.Max = 32767;
    } else if (DesignNameIs(p.Name, {"Width", "Height", "ClientWidth", "ClientHeight"})) {
        p.Min = 0;
        p.Max = 32767;
    }
}

// The tests run from the most specific to the least: reference, identifier table, name ending,
// known name, and last the present value. The first that fits decides, so a new test must be
// placed with care. What is left as Other is edited in the stored notation.
TDesignProperty DescribeProperty(QWidget* root, QObject* component, const TPropertyMap& map) {
    TDesignProperty p{map.Name};
    SetWholeNumberRange(p);
    if (map.Reference) {
        p.Kind = TValueKind::Reference;
        const std::string cls = ReferencedClass(map.Name);
        for (QObject* c : DesignedComponents(root))
            if (c != component && (cls.empty() || SameTextAscii(StoredClassName(c), cls)))
                p.Choices.push_back(FromQString(c->objectName()));
        std::sort(p.Choices.begin(), p.Choices.end());
        return p;
    }
    if (const TIdentTable* t = IdentTableOf(component, map.Name)) {
        p.Kind = t->Kind;
        p.Choices = t->Idents;
        return p;
    }
    if (SameTextAscii(map.Name, "Font.Name")) return {map.Name, TValueKind::Font};
    if (DesignEndsWith(map.Name, "Color")) {
        // Shown in hexadecimal without a sign, so taken back that way.
        p.Kind = TValueKind::Colour;
        p.Max = UINT32_MAX;
        return p;
    }
    if (DesignEndsWith(map.Name, ".Strings")) return {map.Name, TValueKind::Lines};
    if (DesignEndsWith(map.Name, ".Data")) return {map.Name, TValueKind::Picture};
    p.Kind = KindByName(map.Name);
    // The getter is asked only when the name said nothing. If it gives no value either, the kind
    // stays Other.
    if (p.Kind == TValueKind::Other && map.Get)
        if (const auto v = map.Get(component)) p.Kind = KindByValue(*v);
    // These let ValueOfText check a truth value the same way as an enumeration, so "true" is taken
    // and becomes "True".
    if (p.Kind == TValueKind::Boolean) p.Choices = {"False", "True"};
    return p;
}

bool IsEventProperty(std::string_view name) {
    // At least one character must follow "On", and a dotted name is not an event. OnClick passes;
    // On and a name such as OnX.Y do not.
    return name.size() > 2 && SameTextAscii(name.substr(0, 2), "On") && name.find('.') == std::string_view::npos;
}

[[noreturn]] void RefuseValue(std::string_view text, std::string_view name) {
    // This always throws, which is why cases in ValueOfText can end with a call to it and need no
    // break or return.
    throw EDesignError(DesignText(kDtBadValue, {std::string(text), std::string(name)}));
}

std::string DesignTrimmed(std::string_view text) {
    // Only spaces and tabs are cut, so line breaks at either end stay. Text made of nothing else
    // gives an empty string.
    const size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(text.substr(b, e - b + 1));
}

// A decimal or "$" hexadecimal number within the property's range.
std::optional<int64_t> DesignWholeNumber(const std::string& t, const TDesignProperty& p) {
    int64_t value = 0;
    const bool hex = !t.empty() && t[0] == '$';
    const char* begin = t.data() + (hex ? 1 : 0);
    const char* end = t.data() + t.size();
    const auto [stop, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
    // The whole text must be used up. "$FF" gives 255 and "-5" gives -5 if the range allows it,
    // while "12px", "+5", a lone "$" and empty text give nothing. A number too large for 64 bits
    // is caught by ec, before the range is looked at.
    if (begin == end || ec != std::errc() || stop != end || value < p.Min || value > p.Max) return std::nullopt;
    return value;
}

// The identifier among choices (as the table spells it), any case.
std::optional<std::string> DesignChoice(const std::vector<std::string>& choices, std::string_view text) {
    for (const std::string& c : choices)
        if (SameTextAscii(c, text)) return c;
    return std::nullopt;
}

// Any value in the stored notation, read by the one reader of stored forms.
TComponentValue NotationValue(std::string_view text, std::string_view name) {
    try {
        // The text is wrapped as property P of a small made-up object, since the reader takes
        // whole objects only. Text that breaks out into a second property fails the count below
        // and is refused.
        const TComponentText parsed = ParseComponentText("object A: TA\n  P = " + std::string(text) + "\nend\n");
        if (parsed.Properties.size() == 1) return parsed.Properties[0].Value;
    } catch (const EKxError&) {
    }
    RefuseValue(text, name);
}

TComponentValue ValueOfText(const TDesignProperty& p, std::string_view input) {
    // The trimmed copy serves kinds where outer blanks mean nothing. Text, Font and Lines use the
    // input as it came, because blanks there are part of the value.
    const std::string t = DesignTrimmed(input);
    switch (p.Kind) {
        case TValueKind::Text:
        case TValueKind::Font: return TComponentValue::MakeString(std::string(input));
        case TValueKind::Lines: {
            QStringList lines = ToQString(input).split('\n');
            // Splitting an empty string gives one empty line, so it is cleared to mean no lines at
            // all.
            if (input.empty()) lines.clear();
            return LinesValue(lines);
        }
        case TValueKind::Integer:
            if (const auto v = DesignWholeNumber(t, p)) return TComponentValue::MakeInteger(*v);
            RefuseValue(input, p.Name);
        case TValueKind::Boolean:
        case TValueKind::Enumeration:
            if (const auto c = DesignChoice(p.Choices, t)) return TComponentValue::MakeIdent(*c);
            // An enumeration recognised only by its present value has no list to check against, so
            // its text is read as stored notation instead.
            if (p.Choices.empty() && !t.empty()) return NotationValue(t, p.Name);
            RefuseValue(input, p.Name);
        case TValueKind::Set: {
            std::string inner = t;
            // The brackets may be left out: "[akLeft, akTop]" and "akLeft,akTop" give the same
            // set. "[]" and empty text both give the empty set.
            if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']') inner = inner.substr(1, inner.size() - 2);
            std::vector<std::string> items;
            for (const QString& part : ToQString(inner).split(',', Qt::SkipEmptyParts)) {
                const std::string item = DesignTrimmed(FromQString(part));
                const auto c = DesignChoice(p.Choices, item);
                // One unknown item refuses the whole text, so a set is never applied in part.
                if (!c) RefuseValue(input, p.Name);
                items.push_back(*c);
            }
            return TComponentValue::MakeSet(items);
        }
        case TValueKind::Colour:
            // Written as the class library writes colours: by name where one has it.
            if (const auto v = DesignWholeNumber(t, p)) {
                // A number that has a colour name is kept as that name; one without stays an
                // integer.
                const std::string ident = ColorToString(static_cast<TColor>(*v));
                return ident.starts_with("cl") ? TComponentValue::MakeIdent(ident) : TComponentValue::MakeInteger(*v);
            }
            // Not a number, so it must be a colour name. It is kept as typed once StringToColor
            // accepts it.
            if (StringToColor(t)) return TComponentValue::MakeIdent(t);
            RefuseValue(input, p.Name);
        case TValueKind::Reference:
            if (const auto c = DesignChoice(p.Choices, t)) return TComponentValue::MakeIdent(*c);
            RefuseValue(input, p.Name);
        // Typed text is no picture. SetDesignValue sends this kind to SetDesignPicture before
        // ValueOfText is called.
        case TValueKind::Picture: RefuseValue(input, p.Name);
        case TValueKind::Other: return NotationValue(t, p.Name);
    }
    RefuseValue(input, p.Name);
}

// A value set on a property the form did not store joins the stored ones,
// so that it is written.
void RememberValue(QObject* component, const TPropertyMap& map) {
    TComponentState* state = TComponentState::Of(component);
    // A property already among the stored ones gets no second entry, and one without a getter has
    // no value to record.
    if (!state || state->StoredProperty(map.Name) || !map.Get) return;
    const auto now = map.Get(component);
    if (!now) return;
    const auto loaded = state->Loaded.find(AsciiUpperCase(map.Name));
    // The value is read back after the set and compared with the one in Loaded. If they are equal
    // nothing is added, so setting a property to the value it was loaded with does not make it a
    // stored one.
    if (loaded == state->Loaded.end() || !loaded->second.SameAs(*now)) state->Stored.push_back({map.Name, *now});
}

// Properties that show the same value under another name (a button's Text
// is its Caption) follow a change without being written for it.
void KeepAliasesUnchanged(QObject* component, const TPropertyMap& set,
                          const std::map<std::string, TComponentValue>& before) {
    TComponentState* state = TComponentState::Of(component);
    if (!state) return;
    for (const TPropertyMap* map : PropertyMapsOf(component)) {
        // The property just set is skipped, as RememberValue has dealt with it, and so are
        // properties stored in their own right.
        if (map == &set || !map->Get || state->StoredProperty(map->Name)) continue;
        const std::string key = AsciiUpperCase(map->Name);
        const auto was = before.find(key);
        const auto now = map->Get(component);
        const auto loaded = state->Loaded.find(key);
        // Only a property that changed during this set and matched its Loaded value before it is
        // moved along. When a button's Caption goes from "OK" to "Save", its Text changes too, and
        // the Loaded Text becomes "Save", so it does not look edited. One that already differed
        // from Loaded keeps that difference.
        if (now && was != before.end() && !was->second.SameAs(*now) && loaded != state->Loaded.end() &&
            loaded->second.SameAs(was->second))
            loaded->second = *now;
    }
}

// The keys are in upper case, as in Loaded, so the two can be searched with one key. Properties
// that give no value are absent, which KeepAliasesUnchanged takes as nothing to compare.
std::map<std::string, TComponentValue> MappedValues(const QObject* component) {
    std::map<std::string, TComponentValue> values;
    for (const TPropertyMap* map : PropertyMapsOf(component))
        if (map->Get)
            if (auto v = map->Get(component)) values[AsciiUpperCase(map->Name)] = *v;
    return values;
}

void ApplyValue(QWidget* root, QObject* component, const TPropertyMap& map, const TComponentValue& value,
                std::string_view shown) {
    TReadContext ctx;
    ctx.Root = root;
    ctx.PixelsPerInch = PixelsPerInchOf(root);
    // Must be taken before the set, since it is the only record of what the other properties
    // showed until then.
    const auto before = MappedValues(component);
    try {
        // The change is the designer's, not the user's: no OnChange runs.
        const QSignalBlocker quiet(component);
        map.Set(component, value, ctx);
    } catch (const EKxError&) {
        // The message quotes the text the user gave, which for a picture is the file name and not
        // its data. Since this throws, the bookkeeping below is not reached after a refused value.
        RefuseValue(shown, map.Name);
    }
    RememberValue(component, map);
    KeepAliasesUnchanged(component, map, before);
}

// Names a user has no business with: the geometry newer class libraries
// write beside the real one, and the Text of captioned controls (their
// Caption under another name).
bool IsShadowProperty(const QObject* component, std::string_view name) {
    // Something must follow the eight letters, so ExplicitWidth is hidden but a property called
    // just Explicit is not.
    if (name.size() > 8 && SameTextAscii(name.substr(0, 8), "Explicit")) return true;
    return SameTextAscii(name, "Text") && (Is<QAbstractButton>(component) || Is<QLabel>(component));
}

bool IsComponentName(std::string_view name) {
    // Button1 and _x are accepted; 1Button, "My Button" and an empty name are not. The casts
    // matter because these functions must not be given a negative char.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void Rename(QWidget* root, QObject* component, std::string_view name) {
    const std::string n = DesignTrimmed(name);
    if (!IsComponentName(n)) throw EDesignError(DesignText(kDtBadName, {n}));
    QObject* other = FindDesignedComponent(root, n);
    // The lookup ignores case and may find the component itself, which is allowed so that button1
    // can be renamed to Button1.
    if (other && other != component) throw EDesignError(DesignText(kDtNameTaken, {n}));
    component->setObjectName(ToQString(n));
}

const TPropertyMap& RequireMap(QObject* component, std::string_view name) {
    const TPropertyMap* map = FindPropertyMap(component, name);
    // Both directions are needed: the setter to apply the value, and the getter because
    // RememberValue reads the result back.
    if (!map || !map->Set || !map->Get || IsEventProperty(name))
        throw EDesignError(DesignText(kDtNoProperty, {std::string(name)}));
    return *map;
}

}  // namespace

std::vector<TDesignProperty> DesignProperties(QWidget* root, QObject* component) {
    // Name is added by hand because it comes from the object name, then sorted in among the
    // others.
    std::vector<TDesignProperty> out{{"Name", TValueKind::Text}};
    for (const TPropertyMap* map : PropertyMapsOf(component))
        if (map->Get && map->Set && !IsEventProperty(map->Name) && !IsShadowProperty(component, map->Name))
            out.push_back(DescribeProperty(root, component, *map));
    std::sort(out.begin(), out.end(), [](const TDesignProperty& a, const TDesignProperty& b) {
        return AsciiUpperCase(a.Name) < AsciiUpperCase(b.Name);
    });
    return out;
}

std::optional<TDesignProperty> FindDesignProperty(QWidget* root, QObject* component, std::string_view name) {
    if (SameTextAscii(name, "Name")) return TDesignProperty{"Name", TValueKind::Text};
    const TPropertyMap* map = FindPropertyMap(component, name);
    // The same conditions as in RequireMap, but answered with an empty result instead of an
    // exception.
    if (!map || !map->Set || !map->Get || IsEventProperty(name)) return std::nullopt;
    return DescribeProperty(root, component, *map);
}

std::optional<std::string> DesignValueText(QObject* component, std::string_view name) {
    if (SameTextAscii(name, "Name")) return FromQString(component->objectName());
    const TPropertyMap* map = FindPropertyMap(component, name);
    // A getter is enough here, so a property that cannot be set can still be shown.
    if (!map || !map->Get) return std::nullopt;
    const auto v = map->Get(component);
    if (!v) return std::nullopt;
    // Picture data is never shown as text: a fixed word stands for it, and an empty string means
    // there is no picture. An empty optional means instead that the property has no value to show.
    if (v->kind == TComponentValue::Binary) return v->text.empty() ? std::string() : std::string("(TPicture)");
    if (v->kind == TComponentValue::List) {
        std::string lines;
        for (const TComponentValue& item : v->list) lines += (lines.empty() ? "" : "\n") + item.AsText();
        return lines;
    }
    return v->AsText();
}

void SetDesignValue(QWidget* root, QObject* component, std::string_view name, std::string_view text) {
    // Handled before RequireMap, which would look for a property map called Name.
    if (SameTextAscii(name, "Name")) return Rename(root, component, text);
    const TPropertyMap& map = RequireMap(component, name);
    const TDesignProperty p = DescribeProperty(root, component, map);
    // For a picture the text is the name of a file to load, so it must not reach ValueOfText,
    // which refuses this kind.
    if (p.Kind == TValueKind::Picture) return SetDesignPicture(root, component, name, std::string(text));
    ApplyValue(root, component, map, ValueOfText(p, text), text);
}

// Reads the whole file into memory and converts it to stored picture data before the component is
// touched. A file that cannot be opened, one that is not a usable picture and one that yields no
// data all end in the same refusal, quoting the file name, and the old picture stays.
void SetDesignPicture(QWidget* root, QObject* component, std::string_view name, const std::string& fileName) {
    const TPropertyMap& map = RequireMap(component, name);
    QFile file(ToQString(fileName));
    if (!file.open(QIODevice::ReadOnly)) RefuseValue(fileName, name);
    const QByteArray bytes = file.readAll();
    std::string data;
    try {
        data = PictureDataOfFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const EKxError&) {
        RefuseValue(fileName, name);
    }
    if (data.empty()) RefuseValue(fileName, name);
    TComponentValue value;
    // Built by hand as a binary value, the kind that DesignValueText and KindByValue recognise as
    // a picture.
    value.kind = TComponentValue::Binary;
    value.text = data;
    ApplyValue(root, component, map, value, fileName);
}

void KeepOnlyMappedProperties(QObject* component) {
    if (TComponentState* state = TComponentState::Of(component)) {
        auto& stored = state->Stored;
        stored.erase(std::remove_if(stored.begin(), stored.end(),
                                    [component](const TComponentProperty& p) {
                                        // Events stay although they may have no property map;
                                        // other stored properties go unless the component has a
                                        // map for them. Only the stored list shrinks, and the
                                        // order of what remains is kept.
                                        return !IsEventProperty(p.Name) && !FindPropertyMap(component, p.Name);
                                    }),
                     stored.end());
    }
    // Runs even when this component has no state of its own, so that the components below it are
    // still reached.
    for (QObject* child : StoredChildren(component)) KeepOnlyMappedProperties(child);
}

}  // namespace kx
