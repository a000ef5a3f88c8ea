/*
 * Lays out the control groups of a generated form and records which data each control stands for.
 * AddPropertyGroup and AddRelationGroup put components on Form through Place, which names them
 * uniquely, sets their bounds, stretches the caller's TPlaceRect and notes LastAdded. The caller
 * reads that rectangle to find where the next group starts. Mappings are kept by component name,
 * because pointers may not survive further additions, so a control must have its final name before
 * it is mapped.
 */
#include "client/ui/designer/generation/ufd_form_builder.h"

#include <algorithm>
#include <map>

#include "common/text/str_utils.h"

namespace kx {

namespace {

constexpr int kGroupWidth = 241;
constexpr int kEditDefaultWidth = 121;
constexpr int kLabelHeight = 13;
constexpr int kCharWidth = 6;

// The height a new control of the class has.
int DefaultHeight(const std::string& cls) {
    static const std::map<std::string, int> heights = {
        {"TLabel", kLabelHeight}, {"TCheckBox", 17}, {"TfrmDocFrame", 200}, {"TWebBrowser", 150},
        {"TJvXPContainer", 192},  {"TBarcode", 60},  {"TPanel", 41}};
    const auto it = heights.find(cls);
    // Classes not in the table, such as TEdit, TComboBox and TDateTimePickerEx, get the one-line
    // height 21.
    return it == heights.end() ? 21 : it->second;
}

// An estimate from the string's length, not a font measurement: "Name:" has 5 characters and gives
// 30.
int TextWidth(const std::string& text) { return int(text.size()) * kCharWidth; }

bool WithValues(const TPropertyData& p, bool hasValues) {
    return hasValues || p.FixedValues != 0 || p.SpecialKind == 3;
}

const char* DataClassOf(const TPropertyData& p, bool hasValues) {
    switch (p.Kind) {
        case 0: case 1: case 2: return WithValues(p, hasValues) ? "TComboBox" : "TEdit";
        case 3: case 4: case 5: return "TDateTimePickerEx";
        case 6: return "TCheckBox";
        case 7: case 8: case 9: case 10: return "TfrmDocFrame";
        case 11: return "TWebBrowser";
        case 12: return "TJvXPContainer";
        // SpecialKind 2 makes kind 13 an interval, and then two plain edits take the bounds
        // instead of one barcode.
        case 13: return p.SpecialKind == 2 ? "TEdit" : "TBarcode";
        default: return nullptr;
    }
}

// "to" for an interval, "display" for a second edit of the same value.
std::string SecondOf(const TPropertyData& p) {
    if (p.Kind >= 0 && p.Kind <= 2) return p.SpecialKind == 2 && p.FixedValues == 0 ? "to" : "";
    if (p.Kind >= 3 && p.Kind <= 5) return p.SpecialKind == 2 ? "to" : "";
    if (p.Kind == 11 || p.Kind == 12) return "display";
    if (p.Kind == 13) return p.SpecialKind == 2 ? "to" : "display";
    return {};
}

void SetUpPicker(TComponentText& c, const TPropertyData& p, const TFormBuilder& b) {
    if (p.Kind == 4) SetIdentProperty(c, "Kind", "dtkTime");
    else SetIdentProperty(c, "Kind", "dtkDate");
    // Kind 5 keeps the dtkDate picker but shows both parts, with the default formats "d.M.yyyy
    // H:mm".
    SetTextProperty(c, "Format", p.Kind == 3 ? b.DateFormat : p.Kind == 4 ? b.TimeFormat : b.DateFormat + " " + b.TimeFormat);
}

// The code type is the first word of the extension, then options such as a rotation.
std::string BarcodeType(const TPropertyData& p) {
    const StringList words = SplitStr(p.Extension, " ", false);
    return words.empty() ? std::string() : words.front();
}

}  // namespace

// Grows only to the right and down; Left and Top stay as the caller set them. A control at Left 8
// with Width 241 makes Right at least 249.
void TPlaceRect::Extend(const TComponentText& c) {
    Right = std::max(Right, int(IntProperty(c, "Left") + IntProperty(c, "Width")));
    Bottom = std::max(Bottom, int(IntProperty(c, "Top") + IntProperty(c, "Height")));
}

std::string PlainComponentName(const std::string& name) { return ToPlainAlphaNum(name); }

// Null when parent is not on the form. The pointer is for immediate use: the next Place on the
// same parent can move the component.
TComponentText* TFormBuilder::Place(const std::string& parent, const char* cls, const std::string& base, int left,
                                    int top, int width, int height, TPlaceRect& rect) {
    TComponentText* c = AddComponent(Form, parent, cls, UniqueComponentName(Form, base));
    if (!c) return nullptr;
    SetBounds(*c, left, top, width, height);
    rect.Extend(*c);
    LastAdded = c->Name;
    return c;
}

TComponentText* TFormBuilder::AddDataControl(const TPropertyData& p, bool hasValues, const std::string& parent,
                                             int left, int top, TPlaceRect& rect, std::string& second) {
    const char* cls = DataClassOf(p, hasValues);
    if (!cls) return nullptr;
    const std::string plain = PlainComponentName(p.Name);
    // The check box carries its own caption, so its width follows the text plus 24: "Active" gives
    // 6 * 6 + 24 = 60.
    const int width = p.Kind == 6 ? TextWidth(p.Name) + 24 : kGroupWidth;
    TComponentText* data = Place(parent, cls, "data_" + plain, left, top, width, DefaultHeight(cls), rect);
    if (!data) return nullptr;
    if (p.Kind >= 3 && p.Kind <= 5) SetUpPicker(*data, p, *this);
    if (p.Kind == 6) SetTextProperty(*data, "Caption", p.Name);
    second = SecondOf(p);
    return data;
}

void TFormBuilder::AddSecondControl(const TPropertyData& p, const std::string& second, TComponentText& data,
                                    const std::string& parent, TPlaceRect& rect) {
    const std::string plain = PlainComponentName(p.Name);
    const std::string dataName = data.Name;
    const int left = int(IntProperty(data, "Left")), top = int(IntProperty(data, "Top"));
    const int width = int(IntProperty(data, "Width")), height = int(IntProperty(data, "Height"));
    const std::string cls = data.ClassName;  // data moves when its parent takes the next control
    if (second == "to") {
        // The upper bound repeats the first control's class and size to its right: Left 8 and
        // Width 241 put it at 8 + 241 + 8 = 257.
        TComponentText* to = Place(parent, cls.c_str(), cls, left + width + GridX, top, width, height, rect);
        if (!to) return;
        // Place named it after its class; the final name must be set before LastAdded and the
        // mapping take it.
        to->Name = UniqueComponentName(Form, "datato_" + plain);
        if (p.Kind >= 3 && p.Kind <= 5) SetUpPicker(*to, p, *this);
        LastAdded = to->Name;
        MapPropertyControl("data_to", to->Name, p);
        return;
    }
    const bool barcode = p.Kind == 13;
    // The display edit goes below: a barcode at Top 29 with height 60 gives 29 + 60 + 8 = 97, and
    // an EAN_13 code 12 more, 109.
    const int displayTop = top + height + GridY + (barcode && BarcodeType(p) == "EAN_13" ? 12 : 0);
    TComponentText* display = Place(parent, "TEdit", "TEdit", left, displayTop, barcode ? 121 : width, 21, rect);
    if (!display) return;
    // The data control already holds this base name, so the edit gets the next free number, such
    // as data_Code1.
    display->Name = UniqueComponentName(Form, "data_" + plain);
    LastAdded = display->Name;
    // The barcode is found again by name because the display edit has joined the same parent. Its
    // Hint then names the edit, as in "$data_Code1".
    if (barcode)
        if (TComponentText* code = FindComponent(Form, dataName)) SetTextProperty(*code, "Hint", "$" + display->Name);
    MapPropertyControl("data", display->Name, p);
}

std::string TFormBuilder::AddPropertyGroup(const TPropertyData& p, bool hasValues, TPlaceRect& rect, int top, int left,
                                           const std::string& parent) {
    // Place returns null only for an absent parent, so this check is what lets the label be used
    // below without a test.
    if (p.Key.IsEmpty() || p.Name.empty() || parent.empty() || !FindComponent(Form, parent)) return {};
    const std::string plain = PlainComponentName(p.Name);
    // A check box shows the name as its own caption and needs no label, so top stays. Other kinds
    // start 13 + 8 = 21 lower.
    if (p.Kind != 6) {
        TComponentText* label = Place(parent, "TLabel", "lb_" + plain, left, top, TextWidth(p.Name + ":"), kLabelHeight, rect);
        SetTextProperty(*label, "Caption", p.Name + ":");
        top += kLabelHeight + GridY;
    }
    std::string second;
    TComponentText* data = AddDataControl(p, hasValues, parent, left, top, rect, second);
    if (!data) return {};
    const std::string dataName = data->Name;
    MapPropertyControl("data", dataName, p);
    if (!second.empty()) AddSecondControl(p, second, *data, parent, rect);
    // The second control may have moved the data control in its vector, so the pointer is renewed.
    data = FindComponent(Form, dataName);
    const bool extension = !p.Extension.empty() && p.FixedValues == 0 && p.SpecialKind != 3;
    if (extension && data) {
        const int dataRight = int(IntProperty(*data, "Left") + IntProperty(*data, "Width"));
        // An interval has a second control as wide as the first to step over: 8 + 241 = 249, then
        // 249 + 8 + 241 = 498, so the extension edit starts at 506.
        const int right = second == "to" ? dataRight + GridX + int(IntProperty(*data, "Width")) : dataRight;
        TComponentText* ext = Place(parent, "TEdit", "ext_" + plain, right + GridX, int(IntProperty(*data, "Top")),
                                    kEditDefaultWidth / 3, 21, rect);
        if (ext) MapPropertyControl("extension", ext->Name, p);
    }
    return dataName;
}

std::string TFormBuilder::AddRelationGroup(const TRelationData& r, const std::string& parent, TPlaceRect& rect, int top,
                                           int left) {
    if (r.Key.IsEmpty() || r.Name.empty() || parent.empty() || !FindComponent(Form, parent)) return {};
    const std::string plain = PlainComponentName(r.Name);
    TComponentText* label = Place(parent, "TLabel", "lb_" + plain, left, top, TextWidth(r.Name + ":"), kLabelHeight, rect);
    SetTextProperty(*label, "Caption", r.Name + ":");
    TComponentText* panel = Place(parent, "TPanel", "pn_" + plain, left, top + kLabelHeight + GridY, kGroupWidth, 21, rect);
    SetTextProperty(*panel, "Caption", "");
    SetIdentProperty(*panel, "BevelOuter", "bvNone");
    SetIdentProperty(*panel, "BorderStyle", "bsSingle");
    const std::string panelName = panel->Name;
    // Positions inside the panel are relative to it, so they go into a rectangle of their own and
    // stay out of the parent's extent.
    TPlaceRect inner;
    TComponentText* edit = Place(panelName, "TEdit", "ed_" + plain, 1, 1, 211, 16, inner);
    const std::string editName = edit->Name;
    TComponentText* button = Place(panelName, "TButton", "bt_" + plain, 1 + 211, 0, 25, 17, inner);
    SetTextProperty(*button, "Caption", "...");
    MapRelationControl(editName, r);
    MapRelationControl(button->Name, r);
    return editName;
}

// Two pairs of codes share a field: 6 and 13 give LAST_UPDATE, 11 and 12 give GUID. The component
// must already be on the form, so the template is loaded first.
void TFormBuilder::MapObjectField(int code, const std::string& component) {
    static const std::map<int, const char*> fields = {
        {0, "CLASS"},       {1, "ICON"},       {2, "NAME"},        {3, "NOTE"},       {4, "LOCATED"},
        {5, "LOCATED_UN"},  {6, "LAST_UPDATE"}, {13, "LAST_UPDATE"}, {7, "LAST_UPDATE_UN"}, {8, "STATE_FLAG"},
        {9, "SYSTEM_FLAG"}, {10, "LOCKED_UN"}, {11, "GUID"},       {12, "GUID"},      {14, "IS_JOINED"},
        {17, "R_UPDATE"},   {18, "R_MOVE"},    {19, "ORDER_ID"}};
    const auto it = fields.find(code);
    if (it == fields.end() || !HasComponent(Form, component)) return;
    Mappings.push_back({component, "OBJECT", it->second, {}, {}, {}});
}

void TFormBuilder::MapPropertyControl(const std::string& part, const std::string& control, const TPropertyData& p) {
    if (control.empty()) return;
    // Keeps one property mapping per control: a later call for the same component replaces the
    // earlier entry.
    Mappings.erase(std::remove_if(Mappings.begin(), Mappings.end(),
                                  [&](const TGeneratedMapping& m) { return m.Component == control; }),
                   Mappings.end());
    Mappings.push_back({control, "PROPERTY", "VALUE", p.Key, p.Name, part});
}

void TFormBuilder::MapRelationControl(const std::string& control, const TRelationData& r) {
    if (control.empty()) return;
    Mappings.push_back({control, "RELATION", "TARGET", r.Key, r.Name, {}});
}

}  // namespace kx
