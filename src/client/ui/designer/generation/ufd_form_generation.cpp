/*
 * Builds a complete form for a class in stages. ReadClassDescription turns the XML into a
 * TClassDescription, the style dialog picks a layout, and BuildElegant or BuildSimple loads a
 * built-in template and fills it through one TFormBuilder. GenerateClassForm then creates the
 * TBuffer from the finished tree and copies the collected mappings into it. Loading the template
 * replaces the whole tree, so it comes before anything is mapped, added or wired.
 */
#include "client/ui/designer/generation/ufd_form_generation.h"

#include "client/core/forms/code_gen_buffer.h"
#include "client/core/records/record_readers.h"
#include "client/ui/designer/generation/ufd_form_builder.h"
#include "client/ui/designer/generation/ufd_style_dialog.h"
#include "client/ui/designer/grids/ufd_click_actions.h"
#include "common/language/language_manager.h"
#include "common/ui/model/form_templates.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr int kGroupGap = 8;

// Object fields of the header and system information controls, by code.
struct TObjectControl {
    int Code;
    const char* Name;
};
constexpr TObjectControl kSysInfoControls[] = {
    {11, "lblGUID"},      {4, "lblLocated"},   {5, "lblLocatedUN"},  {6, "lblLastUpdate"},
    {7, "lblLastUpdateUN"}, {8, "chkStateFlag"}, {9, "chkSystemFlag"}, {10, "lblLockedUN"},
    {14, "chkIsJoined"},  {19, "lblOrder"},    {17, "chkRUpdate"},   {18, "chkRMove"}};

void LoadTemplate(TComponentText& form, const char* name, const char* block) {
    form = ParseComponentText(FormTemplateText(name));
    TranslateComponentTree(form, block);
}

void MapAll(TFormBuilder& b, std::initializer_list<TObjectControl> controls) {
    for (const TObjectControl& c : controls) b.MapObjectField(c.Code, c.Name);
}

void WireButtons(TComponentText& form) {
    if (TComponentText* ok = FindComponent(form, "btnOK")) SetClickAction(*ok, ClickActionIndex("PostChanges"));
    if (TComponentText* cancel = FindComponent(form, "btnCancel")) SetClickAction(*cancel, ClickActionIndex("CloseWindow"));
}

// Either maps the controls or takes their container off the form. In the second case nothing is
// mapped, so no entry names a removed component.
void AddSysInfo(TFormBuilder& b, bool add, const char* container) {
    if (add) {
        for (const TObjectControl& c : kSysInfoControls) b.MapObjectField(c.Code, c.Name);
    } else {
        RemoveComponent(b.Form, container);
    }
}

// In the elegant form these kinds leave the common column for pages of their own; the simple form
// keeps them in it.
bool IsDocumentKind(int kind) { return kind >= 7 && kind <= 12; }

// A property of a document kind on a page of its own.
void AddDocumentPage(TFormBuilder& b, const TPropertyData& p, bool hasValues) {
    const std::string plain = PlainComponentName(p.Name);
    // Appended, so these pages follow the template's own in property order.
    TComponentText* sheet = AddComponent(b.Form, "pcPages", "TTabSheet", UniqueComponentName(b.Form, "ts_" + plain));
    if (!sheet) return;
    SetTextProperty(*sheet, "Caption", p.Name);
    // Kinds 7 to 12 give image indexes 70 to 75.
    SetIntProperty(*sheet, "ImageIndex", p.Kind + 63);
    const std::string sheetName = sheet->Name;
    TComponentText* panel = AddComponent(b.Form, sheetName, "TPanel", UniqueComponentName(b.Form, "pnl_" + plain));
    SetTextProperty(*panel, "Caption", "");
    SetIdentProperty(*panel, "Align", "alClient");
    SetIdentProperty(*panel, "BevelOuter", "bvNone");
    SetIdentProperty(*panel, "ParentColor", "True");
    SetIdentProperty(*panel, "BorderStyle", p.Kind == 11 ? "bsNone" : "bsSingle");
    SetBounds(*panel, 0, 0, 419, 206);
    const std::string panelName = panel->Name;
    TPlaceRect rect;
    const std::string data = b.AddPropertyGroup(p, hasValues, rect, 0, 0, panelName);
    // The group was placed at 0, 0 only as a start; alClient makes the data control fill the
    // panel.
    if (TComponentText* control = FindComponent(b.Form, data)) SetIdentProperty(*control, "Align", "alClient");
    // Only kinds 11 and 12 have a display edit, which goes into a strip at the bottom.
    if (p.Kind != 11 && p.Kind != 12) return;
    const std::string last = b.LastAdded;
    TComponentText* bottom = AddComponent(b.Form, panelName, "TPanel", UniqueComponentName(b.Form, "pnl_" + plain));
    SetIdentProperty(*bottom, "Align", "alBottom");
    // The strip takes the lowest 23 of the panel's 206, from Top 183.
    SetBounds(*bottom, 0, 206 - 23, 419, 23);
    SetIdentProperty(*bottom, "BevelOuter", "bvNone");
    SetIdentProperty(*bottom, "ParentColor", "True");
    SetTextProperty(*bottom, "Caption", "");
    const std::string bottomName = bottom->Name;
    if (!MoveComponent(b.Form, last, bottomName)) return;
    // The move puts a copy under the new parent, so the component has to be looked up again by
    // name.
    if (TComponentText* moved = FindComponent(b.Form, last)) {
        const int left = int(IntProperty(*moved, "Left"));
        SetIntProperty(*moved, "Top", 2);
        // Keeps the left margin on the right side too: Left 0 gives the full 419.
        SetIntProperty(*moved, "Width", 419 - 2 * left);
    }
}

void BuildElegant(TFormBuilder& b, const TClassDescription& d, bool sysInfo) {
    LoadTemplate(b.Form, "NEW_ELEGANT_FORM", "NewElegantForm");
    MapAll(b, {{1, "imgObjectIcon"}, {2, "edtObjectName"}, {0, "lblObjectClassName"}, {3, "mmObjectNote"}});
    WireButtons(b.Form);
    TPlaceRect rect{8, 8, 8, 8};
    int top = 8;
    for (const auto& row : d.Properties) {
        if (IsDocumentKind(row.Data.Kind)) {
            AddDocumentPage(b, row.Data, row.HasValues);
            continue;
        }
        // top moves on only when the group got a data control. An edit group at 8 has its label at
        // 8 and its edit at 29, ends at 50, and the next starts at 50 + 8 = 58.
        if (!b.AddPropertyGroup(row.Data, row.HasValues, rect, top, 8, "scbProperties").empty())
            top = rect.Bottom + kGroupGap;
    }
    if (d.Relations.empty()) {
        RemoveComponent(b.Form, "tsRelations");
    } else {
        TPlaceRect relations{8, 8, 8, 8};
        int relationTop = 8;
        for (const TRelationData& r : d.Relations)
            if (!b.AddRelationGroup(r, "scbRelations", relations, relationTop, 8).empty())
                relationTop = relations.Bottom + kGroupGap;
    }
    AddSysInfo(b, sysInfo, "tsSysInfo");
    // Comes last, when pages have been added and removed, so that ActivePage names a sheet that is
    // still on the form.
    TComponentText* pages = FindComponent(b.Form, "pcPages");
    if (pages && !pages->Children.empty()) SetIdentProperty(*pages, "ActivePage", pages->Children.front().Name);
}

void BuildSimple(TFormBuilder& b, const TClassDescription& d, bool sysInfo) {
    LoadTemplate(b.Form, "NEW_SIMPLE_FORM", "NewSimpleForm");
    MapAll(b, {{2, "edtObjectName"}, {3, "mmObjectNote"}});
    WireButtons(b.Form);
    TPlaceRect rect{8, 8, 8, 8};
    // The groups begin under the note: with its lower edge at 90, the first label gets Top 90.
    if (TComponentText* note = FindComponent(b.Form, "mmObjectNote")) rect.Extend(*note);
    // rect.Bottom goes in by value as top, so a group starts at the bottom reached before it,
    // although the call itself extends rect.
    for (const auto& row : d.Properties) b.AddPropertyGroup(row.Data, row.HasValues, rect, rect.Bottom, 8, "scbMain");
    for (const TRelationData& r : d.Relations) b.AddRelationGroup(r, "scbMain", rect, rect.Bottom, 8);
    AddSysInfo(b, sysInfo, "pnlSysInfo");
}

TTemplateHeader HeaderFor(const TClassData& cls) {
    TTemplateHeader header;
    header.Kind = tkForm;
    header.Name = cls.Name;
    header.For = LanguageManager().ProductID();
    header.LangID = LanguageManager().GetLangID();
    // With LangID "EN", DbID 1 and ID 25 this gives "OBJFORM_EN_1_25".
    header.Special = "OBJFORM_" + header.LangID + "_" + std::to_string(cls.Key.DbID) + "_" + std::to_string(cls.Key.ID);
    return header;
}

void ApplyMappings(TBuffer& buffer, TComponentText& form, const std::vector<TGeneratedMapping>& mappings) {
    for (const TGeneratedMapping& g : mappings) {
        // Names are resolved to components only now, when the tree no longer changes; a null
        // mapping is skipped.
        TMapping* m = buffer.GetMapping(FindComponent(form, g.Component));
        if (!m) continue;
        m->FIsSQL = false;
        m->FSourceObject = g.SourceObject;
        m->FSourceField = g.SourceField;
        m->FKey = g.Key;
        m->FTitle = g.Title;
        m->FDataPart = g.DataPart;
    }
}

}  // namespace

bool ReadClassDescription(int gen, const std::string& xml, TClassDescription& out) {
    const XmlDocument doc = LoadXMLDocumentFromStream(xml);
    // out stays untouched on this path. Past it, out is reset first, so nothing of an earlier
    // description remains.
    if (!HasDocumentElement(doc)) return false;
    out = {};
    const XmlNode root = doc.root();
    // A missing CLASS/R leaves Class at its defaults and is not an error.
    if (const XmlNode row = root.selectOne("CLASS/R")) {
        ReadClassData(gen, row, &out.Class);
        out.IconSmall = row.evalString("string(ICON_SMALL)");
    }
    for (const XmlNode& row : root.select("PROPERTIES/R")) {
        TClassDescription::TPropertyRow property;
        ReadPropertyData(gen, row, &property.Data, true, false);
        property.HasValues = ColumnYesNo(row.evalString("string(HAS_VALUES)"));
        out.Properties.push_back(property);
    }
    for (const XmlNode& row : root.select("RELATIONS/R")) {
        TRelationData relation;
        ReadRelationData(gen, row, &relation);
        out.Relations.push_back(relation);
    }
    return true;
}

std::unique_ptr<TBuffer> GenerateClassForm(const TClassDescription& d, int style, bool addSysInfo,
                                           TComponentText& form) {
    TFormBuilder builder(form);
    if (style == gfsElegant) BuildElegant(builder, d, addSysInfo);
    else BuildSimple(builder, d, addSysInfo);
    // Has to follow the build, since loading the template would overwrite a caption set earlier.
    SetTextProperty(form, "Caption", d.Class.Name);
    TTemplateStorage storage;
    storage.AsNew = true;
    auto buffer = TBuffer::CreateNew(HeaderFor(d.Class), &form, storage);
    buffer->SetSpecialTitle(d.Class.Name);
    ApplyMappings(*buffer, form, builder.Mappings);
    return buffer;
}

std::unique_ptr<TBuffer> CreateFormForClass(int gen, const std::string& xml, TComponentText& form) {
    TClassDescription description;
    // Reading comes first, so a text without root ends here before any dialog is shown.
    if (!ReadClassDescription(gen, xml, description)) return nullptr;
    bool sysInfo = false;
    const int style = ShowFormStyleDialog(description.Class.Name, sysInfo);
    // A negative style stands both for a cancelled dialog and for OK with no row selected.
    if (style < 0) return nullptr;
    return GenerateClassForm(description, style, sysInfo, form);
}

}  // namespace kx
