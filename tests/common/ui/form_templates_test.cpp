/*
 * Checks the stored form templates against their source files, a table of expected components and
 * the language files. A template's text is parsed into a tree, then Collect flattens the tree into
 * a map by component name, which the later checks search. The map points into the tree, so the
 * tree has to stay alive as long as the map is used.
 */
#include "common/ui/form_templates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/files/component_text.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Every component of a stored text by name, with the name of its parent.
struct TStoredComponent {
    // Points into the parsed tree and does not own it.
    const TComponentText* Text;
    std::string Parent;
};

// Walks the tree depth first and passes each component's name down as the parent of its children.
// The root gets the parent given by the caller, here an empty string. Should a name occur twice,
// the later component replaces the earlier one in the map.
void Collect(const TComponentText& text, const std::string& parent, std::map<std::string, TStoredComponent>& out) {
    out[text.Name] = {&text, parent};
    for (const auto& child : text.Children) Collect(child, text.Name, out);
}

std::string ValueText(const TComponentText& text, const char* property) {
    const TComponentProperty* found = text.FindProperty(property);
    // The marker keeps a missing property apart from one that is present with an empty value.
    return found ? found->Value.AsText() : "<none>";
}

// What the description of the templates says, property by property.
struct TExpected {
    const char* component;
    const char* className;
    const char* parent;
    // Property names with their expected texts; an empty list leaves only the class and the parent
    // to be checked.
    std::vector<std::pair<const char*, const char*>> values;
};

// Checks just the components and properties that are listed, so extra ones in the template do not
// fail. The order of the rows does not matter, since each is looked up by name.
void ExpectTemplate(const char* name, const std::vector<TExpected>& expected) {
    SCOPED_TRACE(name);
    // Declared before the map, so it outlives the pointers that Collect stores there.
    const TComponentText form = ParseComponentText(FormTemplateText(name));
    std::map<std::string, TStoredComponent> components;
    Collect(form, "", components);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.component);
        auto it = components.find(e.component);
        // Stops before the iterator is dereferenced. It leaves only this helper, so the remaining
        // rows are skipped while the calling test goes on.
        ASSERT_NE(it, components.end());
        EXPECT_EQ(it->second.Text->ClassName, e.className);
        EXPECT_EQ(it->second.Parent, e.parent);
        for (const auto& [property, value] : e.values) EXPECT_EQ(ValueText(*it->second.Text, property), value) << property;
    }
}

TEST(ComponentWidgetsTemplates, TheTemplatesTravelWithThePrograms) {
    for (const char* name : {"NEW_SIMPLE_FORM", "NEW_ELEGANT_FORM"}) {
        std::string source;
        // The source file must load first, or the comparison below would have nothing to compare
        // with.
        ASSERT_TRUE(LoadFileToString(source, std::string(KX_SOURCE_DIR) + "/data/Forms/" + name + ".dfm"));
        EXPECT_EQ(FormTemplateText(name), source);
    }
    // The rejected names are an empty one, one with a path, one with a space and a well-formed one
    // that has no template.
    for (const char* bad : {"", "../Forms/NEW_SIMPLE_FORM", "NEW SIMPLE", "NO_SUCH_FORM"})
        EXPECT_THROW(FormTemplateText(bad), EKxError) << bad;
}

TEST(ComponentWidgetsTemplates, TheSimpleTemplateHoldsItsComponents) {
    // The parent column fixes the nesting as well: the buttons must sit in the bottom panel and
    // the fields in the scroll box, not directly on the form.
    ExpectTemplate("NEW_SIMPLE_FORM", {
        {"frmNewSimpleForm", "TForm", "", {{"ClientWidth", "272"}, {"ClientHeight", "240"}}},
        {"pnlBottom", "TPanel", "frmNewSimpleForm", {{"Align", "alBottom"}, {"Height", "41"}}},
        {"btnOK", "TButton", "pnlBottom", {{"Default", "True"}}},
        {"btnCancel", "TButton", "pnlBottom", {{"Cancel", "True"}}},
        {"scbMain", "TScrollBox", "frmNewSimpleForm", {{"Align", "alClient"}}},
        {"lblName", "TLabel", "scbMain", {}},
        {"lblNote", "TLabel", "scbMain", {}},
        {"edtObjectName", "TEdit", "scbMain", {{"Left", "8"}, {"Top", "24"}, {"Width", "241"}}},
        {"mmObjectNote", "TMemo", "scbMain",
         {{"Left", "8"}, {"Top", "68"}, {"Width", "241"}, {"Height", "89"}, {"ScrollBars", "ssVertical"},
          {"WordWrap", "False"}}},
    });
}

TEST(ComponentWidgetsTemplates, TheElegantTemplateHoldsItsComponents) {
    const std::pair<const char*, const char*> margins[] = {
        {"Align", "alClient"}, {"HorzScrollBar.Margin", "8"}, {"HorzScrollBar.Tracking", "True"},
        {"VertScrollBar.Margin", "8"}, {"VertScrollBar.Tracking", "True"}};
    // Shared by the scroll boxes of the properties and relations sheets, which must have the same
    // settings.
    const std::vector<std::pair<const char*, const char*>> scrollBox(std::begin(margins), std::end(margins));
    // The nesting runs form, main panel, page control, sheet, controls. A component moved to
    // another sheet fails on its parent even if its properties are unchanged.
    ExpectTemplate("NEW_ELEGANT_FORM", {
        {"frmNewElegantForm", "TForm", "", {{"ClientWidth", "447"}, {"ClientHeight", "347"}}},
        {"pnlMain", "TPanel", "frmNewElegantForm",
         {{"Align", "alClient"}, {"BorderWidth", "8"}, {"BorderStyle", "bsSingle"}}},
        {"pnlTop", "TPanel", "pnlMain", {{"Align", "alTop"}, {"Height", "56"}}},
        {"imgObjectIcon", "TImage", "pnlTop", {{"Width", "32"}, {"Height", "32"}}},
        {"lblObjectClassName", "TLabel", "pnlTop", {{"Font.Style", "[fsBold]"}}},
        {"edtObjectName", "TEdit", "pnlTop", {}},
        {"bvlTop", "TBevel", "pnlTop", {}},
        {"pnlBottom", "TPanel", "pnlMain", {{"Align", "alBottom"}, {"Height", "37"}}},
        {"bvlBottom", "TBevel", "pnlBottom", {}},
        {"btnOK", "TButton", "pnlBottom", {{"Default", "True"}}},
        {"btnCancel", "TButton", "pnlBottom", {{"Cancel", "True"}}},
        {"pcPages", "TPageControl", "pnlMain", {{"Align", "alClient"}, {"ActivePage", "tsProperties"}}},
        {"tsProperties", "TTabSheet", "pcPages", {{"ImageIndex", "23"}}},
        {"scbProperties", "TScrollBox", "tsProperties", scrollBox},
        {"tsRelations", "TTabSheet", "pcPages", {{"ImageIndex", "48"}}},
        {"scbRelations", "TScrollBox", "tsRelations", scrollBox},
        {"tsNote", "TTabSheet", "pcPages", {{"ImageIndex", "45"}}},
        {"mmObjectNote", "TMemo", "tsNote", {}},
        {"tsSysInfo", "TTabSheet", "pcPages", {}},
        {"lblGUIDTitle", "TLabel", "tsSysInfo", {{"Caption", "ID záznamu::"}}},
        {"lblLocatedTitle", "TLabel", "tsSysInfo", {{"Caption", "Zarazeno (cas):"}}},
        {"lblLocatedUNTitle", "TLabel", "tsSysInfo", {{"Caption", "Zarazeno (uživatel):"}}},
        {"lblLastUpdateTitle", "TLabel", "tsSysInfo", {{"Caption", "Posl. zmena (cas):"}}},
        {"lblLastUpdateUNTitle", "TLabel", "tsSysInfo", {{"Caption", "Posl. zmena (uživatel):"}}},
        {"lblLockedUNTitle", "TLabel", "tsSysInfo", {{"Caption", "Zamknuto uživ.:"}}},
        {"lblGUID", "TLabel", "tsSysInfo", {}},
        {"lblLocated", "TLabel", "tsSysInfo", {}},
        {"lblLocatedUN", "TLabel", "tsSysInfo", {}},
        {"lblLastUpdate", "TLabel", "tsSysInfo", {}},
        {"lblLastUpdateUN", "TLabel", "tsSysInfo", {}},
        {"lblLockedUN", "TLabel", "tsSysInfo", {}},
        {"chkStateFlag", "TCheckBox", "tsSysInfo", {{"Caption", "V koši"}}},
        {"chkSystemFlag", "TCheckBox", "tsSysInfo", {{"Caption", "Systémový zázn."}}},
    });
}

// Both language files translate every text of the templates, the Czech one
// back to the stored texts, and name only components the templates have.
TEST(ComponentWidgetsTemplates, LanguageBlocksNameTheTemplatesComponents) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    const std::pair<const char*, const char*> blocks[] = {{"NEWSIMPLEFORM.", "NEW_SIMPLE_FORM"},
                                                          {"NEWELEGANTFORM.", "NEW_ELEGANT_FORM"}};
    for (const char* language : {"czech.xml", "english.xml"}) {
        SCOPED_TRACE(language);
        // A new manager for each language keeps the entries of one file out of the counts for the
        // other.
        TLanguageManager manager;
        manager.Initialize("Kartex4", langs, "*.xml", langs, "");
        ASSERT_TRUE(manager.SetLanguage(language));
        for (const auto& [block, name] : blocks) {
            const TComponentText form = ParseComponentText(FormTemplateText(name));
            std::map<std::string, TStoredComponent> components;
            Collect(form, "", components);
            // Counts the components that have a caption, which is the number of entries the
            // language block must hold.
            int captions = 0;
            for (const auto& [component, stored] : components)
                if (stored.Text->FindProperty("Caption")) ++captions;
            int entries = 0;
            for (int i = 0; i < manager.GetPropertyCount(); ++i) {
                const std::string key = manager.GetPropertyKey(i);
                // Only the key is put in upper case, so the block names in the table must already
                // be upper case. Their closing dot keeps a longer form name with the same
                // beginning from matching.
                if (AsciiUpperCase(key).rfind(block, 0) != 0) continue;
                ++entries;
                // Cuts the component out of the key: NEWSIMPLEFORM.btnOK.Caption first becomes
                // btnOK.Caption, then btnOK. Without a second dot, find gives npos and the whole
                // rest is kept.
                std::string component = key.substr(std::string(block).size());
                component = component.substr(0, component.find('.'));
                // The name self stands for the form, so it is resolved here and not through the
                // map.
                const TComponentText* text = SameTextAscii(component, "self") ? &form : nullptr;
                for (const auto& [storedName, stored] : components)
                    if (SameTextAscii(storedName, component)) text = stored.Text;
                // An entry for an unknown component ends the whole test here, before the pointer
                // is used below.
                ASSERT_NE(text, nullptr) << key;
                // Only the Czech values are compared with the stored captions; for English it is
                // enough that the component exists and the count agrees.
                if (std::string(language) == "czech.xml")
                    EXPECT_EQ(ValueText(*text, "Caption"), manager.GetPropertyValue(i)) << key;
            }
            // The loop above finds entries without a component; this count finds captions without
            // an entry, as when a template gains a label that a language file lacks.
            EXPECT_EQ(entries, captions) << block;
        }
    }
}

}  // namespace
}  // namespace kx
