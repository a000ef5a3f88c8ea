/*
 * Turns the server's document into a flat list of items and decides which of them show and in what
 * order. LoadFromStream clears everything, lets ReadDocument build template and update items
 * through ReadItem, adds shortcut and plug-in items if that succeeded, and applies the saved
 * button order last, because its keys are built from finished items. Order and Visible are kept in
 * step by SetOrder and SetVisible. Later changes go through Changed, which the update bracket
 * gathers into one notice.
 */
#include "client/core/session/ex_info_list.h"

#include <algorithm>

#include "client/core/caches/shortcut_list.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Indexed by TExInfoKind, so the order must follow the enum; the names also begin the keys of the
// saved button order.
constexpr std::array<std::string_view, kExInfoKindCount> kExInfoKindNames = {"RPT", "FLT", "IFM", "VTQ", "ACT",
                                                                            "SML", "PLG", "QRY", "MZP", "UPD"};
// Sections are found by a part test against this text, as the server's
// documents have always been read.
constexpr std::string_view kSections = "REPORTS;FILTERS;OBJECT_CLASSES;ACTIONS;VIEW_TREE;PLUGINS;UPDATES";

// Built-in icons the template kinds fall back to.
constexpr int64_t kReportIcon = -500, kUserFormIcon = -501, kFilterIcon = -502;

int Int(const XmlNode& e, std::string_view name, int fallback = 0) {
    return WholeNumberOr(TrimWhiteSpace(e.attr(name)), fallback);
}

// The kind an element makes in a section; -1 for none.
int KindOf(const std::string& tag, const std::string& section) {
    if (tag == "REPORT") return eikRPT;
    if (tag == "FILTER") return eikFLT;
    if (tag == "QUERY") return eikQRY;
    if (tag == "UPDATE") return eikUPD;
    if (tag == "FORM" && section == "OBJECT_CLASSES") return eikIFM;
    if (tag == "FORM" && section == "ACTIONS") return eikACT;
    if (tag == "MZP" && section == "PLUGINS") return eikMZP;
    return -1;
}

}  // namespace

std::string_view ExInfoKindName(int kind) {
    return kind >= 0 && kind < kExInfoKindCount ? kExInfoKindNames[kind] : std::string_view();
}

// ApplyButtonOrder looks up actions, shortcuts and plug-in events by this text, so a changed
// format loses their saved places. A form with ClassId 12 and Location F1 gives "12_F1"; a plug-in
// event without a name falls back to Location.
std::string TKX_ExInfo::GetDisplayName() const {
    if (Kind == eikIFM) return std::to_string(ClassId) + "_" + Location;
    if (Kind == eikSML && ShortCut && Group) return Group->Caption + "." + ShortCut->Caption;
    if (Kind == eikPLG && Event)
        if (std::string name = PlugInEventDisplayName(*Event); !name.empty()) return name;
    return Location;
}

// Showing an item with Order -1 gives it 1, and hiding one with Order 5 gives it -1, so its old
// place is lost. Order 0 stays 0 both ways.
void TKX_ExInfo::SetVisible(bool value) {
    if (value == Visible) return;
    Visible = value;
    if (Visible && Order < 0) Order = 1;
    if (!Visible && Order > 0) Order = -1;
}

// An equal value leaves Visible alone: SetOrder(0) on a new item, whose Order is 0, neither shows
// nor hides it.
void TKX_ExInfo::SetOrder(int value) {
    if (value == Order) return;
    Order = value;
    Visible = value > 0;
}

TKX_ExInfoList::TKX_ExInfoList(std::function<int(int64_t)> imageIndexOf) : imageIndexOf_(std::move(imageIndexOf)) {}

void TKX_ExInfoList::Clear() {
    items_.clear();
    Loaded = false;
    HasDocument = false;
    ButtonOrder.clear();
    NoButtonOrder = true;
    SolId = 0;
}

bool TKX_ExInfoList::LoadFromStream(std::string_view stream) {
    Clear();
    bool result = false;
    try {
        result = ReadDocument(stream);
    } catch (const EKxError&) {
        result = false;  // a malformed document: what was read stays
    }
    // Set before the shortcuts and plug-in events join, so a failure there returns false but
    // leaves Loaded true and SyncShortcuts working.
    Loaded = result;
    // Shortcuts and plug-in events join only a document that was read; a
    // failure among them leaves what was added and answers false.
    try {
        if (result) AddShortCutItems();
        if (result) AddPlugInItems();
    } catch (const std::exception&) {
        result = false;
    }
    ApplyButtonOrder();
    return result;
}

int TKX_ExInfoList::GetKindCount(int kind) const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [&](const auto& i) { return i->Kind == kind; }));
}

const TKX_ExInfo* TKX_ExInfoList::FindTemplate(std::string_view location) const {
    for (const auto& item : items_)
        if (item->IsTemplate() && item->Location == location) return item.get();
    return nullptr;
}

TKX_ExInfo& TKX_ExInfoList::AddItem(std::unique_ptr<TKX_ExInfo> item) {
    items_.push_back(std::move(item));
    return *items_.back();
}

// Only the outermost bracket resets the counter and announces; a surplus EndUpdate does nothing.
void TKX_ExInfoList::BeginUpdate() {
    if (updateDepth_++ == 0) changeCount_ = 0;
}

void TKX_ExInfoList::EndUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0 && changeCount_ > 0) Notifier.Notify(this, "AfterChange");
}

void TKX_ExInfoList::Changed() {
    if (updateDepth_ > 0)
        ++changeCount_;
    else
        Notifier.Notify(this, "AfterChange");
}

bool TKX_ExInfoList::ReadDocument(std::string_view stream) {
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "extendedInfo");
    const XmlNode root = doc.root();
    if (!root) return false;
    // Set once a root is there, so it can be true while the load fails, for instance with sol_id
    // 0.
    HasDocument = true;
    SolId = Int(root, "sol_id");
    for (XmlNode section : root.children()) {
        const std::string name = section.name();
        if (name == "BTN_ACT_ORDER") {
            if (XmlNode setting = section.child("SETTING")) {
                ButtonOrder = SplitStr(setting.text(), "\n", false);
                // A text with CR LF line ends would otherwise keep the CR at the end of each
                // value.
                for (std::string& line : ButtonOrder)
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                NoButtonOrder = false;
            }
            continue;
        }
        if (kSections.find(name) == std::string_view::npos) continue;
        for (XmlNode element : section.children()) {
            const int kind = KindOf(element.name(), name);
            if (kind < 0) continue;
            auto item = std::make_unique<TKX_ExInfo>();
            item->Kind = kind;
            if (kind == eikACT) item->Visible = false;  // actions show only where the order names them
            if (ReadItem(element, *item)) items_.push_back(std::move(item));
        }
    }
    return root.child() && SolId > 0;
}

// Elements come in two layouts: with a location attribute, name is the name; without it, name is
// the location and caption the name, which also stands in for an empty location. False makes
// ReadDocument drop the item.
bool TKX_ExInfoList::ReadItem(const XmlNode& e, TKX_ExInfo& item) const {
    if (e.hasAttr("location")) {
        item.Location = TrimWhiteSpace(e.attr("location"));
        item.Name = TrimWhiteSpace(e.attr("name"));
    } else {
        item.Location = TrimWhiteSpace(e.attr("name"));
        item.Name = TrimWhiteSpace(e.attr("caption"));
        if (item.Location.empty()) item.Location = item.Name;
    }
    item.Description = TrimWhiteSpace(e.attr("description"));
    item.TVersion = TrimWhiteSpace(e.attr("tversion"));
    item.LastUpdate = TrimWhiteSpace(e.attr("last_update"));
    item.ImageIndex = -1;
    // Update notices are kept even without a location or name, and the template fields stay at
    // their defaults.
    if (item.Kind == eikUPD) {
        item.Description.clear();
        return true;
    }
    if (item.Location.empty() || item.Name.empty()) return false;
    item.SolId = e.hasAttr("sol_id") ? Int(e, "sol_id") : e.hasAttr("sol") ? Int(e, "sol") : -1;
    item.TemplateId = Int(e, "template_id");
    if (item.TemplateId == 0) item.TemplateId = Int(e, "id");
    item.Extension = e.attr("extension");
    item.User = e.attr("user");
    item.Special = e.attr("special");
    item.Attr = Int(e, "attr");
    item.FlagDb = Int(e, "flag_db");
    item.Cathegory = e.attr("cathegory");
    item.For = e.attr("for");
    item.LangId = e.attr("langid");
    item.IconId = Int(e, "icon_id");
    item.SolId2 = Int(e, "sol_id");
    item.ClassId = Int(e, "class_id");
    item.ClassName = e.attr("class_name");
    item.ClassIcon = Int(e, "class_icon");
    if (imageIndexOf_) {
        // The class icon is tried only when the item has no icon id of its own; an id that gives
        // no picture goes straight to the built-in icon of the kind.
        if (item.IconId != 0) item.ImageIndex = imageIndexOf_(item.IconId);
        else if (item.ClassIcon != 0) item.ImageIndex = imageIndexOf_(item.ClassIcon);
        if (item.ImageIndex < 0) {
            const int64_t builtIn = item.Kind == eikRPT ? kReportIcon
                                    : item.Kind == eikFLT ? kFilterIcon
                                    : (item.Kind == eikIFM || item.Kind == eikACT) ? kUserFormIcon
                                                                                    : 0;
            item.ImageIndex = builtIn ? imageIndexOf_(builtIn) : -1;
        }
        if (item.ImageIndex < 0) item.ImageIndex = -1;
    }
    // A missing order reads as 0 and changes nothing, so actions stay hidden and the other kinds
    // visible; 3 shows the item, -1 hides it.
    item.SetOrder(Int(e, "order"));
    if (item.Kind == eikIFM) {
        item.ForClass = Int(e, "for_class") == 1;
        item.CnCount = Int(e, "cn_cnt");
        // Must come before the description, which uses the finished name: class "Invoice" and form
        // "Detail" give "Invoice Detail".
        if (!item.ForClass) item.Name = item.ClassName + " " + item.Name;
        item.Description = item.Description.empty()
                               ? LangFormat("ExInfo_form_nodsc", {FormatArg(item.Name), FormatArg(item.Location)},
                                            "%s\r\nFormulář %s nemá nastaven popis.")
                               : item.Name + "\r\n" + item.Description;
        return item.TemplateId != 0 && item.ClassId != 0;
    }
    item.Description = item.Name + "\r\n" +
                       (item.Description.empty()
                            ? LangFormat("ExInfo_template_nodsc", {FormatArg(item.Location)},
                                         "Šablona \"%s\" nemá nastaven popis.")
                            : item.Description);
    return item.TemplateId != 0;
}

// An action that no line names is shown, while unnamed shortcuts and plug-in events are hidden.
// The line "SML.Tools.Print=3" shows the shortcut Print of group Tools with order 3; a value of 0
// keeps an action hidden.
void TKX_ExInfoList::ApplyButtonOrder() {
    for (const auto& item : items_) {
        if (item->Kind != eikACT && item->Kind != eikSML && item->Kind != eikPLG) continue;
        const std::string key = std::string(ExInfoKindName(item->Kind)) + "." + item->GetDisplayName();
        if (const auto value = FindParamValue(ButtonOrder, key))
            item->SetOrder(WholeNumberOr(TrimWhiteSpace(*value), 0));
        else
            item->SetVisible(item->Kind == eikACT);
    }
}

}  // namespace kx
