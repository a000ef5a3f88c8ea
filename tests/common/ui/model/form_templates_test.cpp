/*
 * Checks the two form templates at each stage of their use: as stored text, as loaded widgets, as
 * text saved again and as translated forms. The text tests parse a template, index its components
 * by name with Collect and compare chosen properties. The widget tests load the same text into a
 * plain QWidget and look components up through Geometry and Caption. Language tests read the XML
 * sources, for which SourceLanguagesOnly switches a global setting for the length of a test. The
 * expected values repeat the template files, so an edit to a template usually needs one here too.
 */
#include "common/ui/model/form_templates.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "common/files/component_text.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/translate_form.h"

namespace kx {
namespace {

// Every component of a stored text by name, with the name of its parent.
struct TStoredComponent {
    // Points into the parsed tree, which must outlive the map built from it.
    const TComponentText* Text;
    std::string Parent;
};

void Collect(const TComponentText& text, const std::string& parent, std::map<std::string, TStoredComponent>& out) {
    // Names are the keys, so a second component of the same name would replace the first. The root
    // is entered as well, with an empty parent.
    out[text.Name] = {&text, parent};
    for (const auto& child : text.Children) Collect(child, text.Name, out);
}

std::string ValueText(const TComponentText& text, const char* property) {
    const TComponentProperty* found = text.FindProperty(property);
    // The marker keeps a missing property apart from one whose value is empty, and makes the
    // comparison fail with a readable message.
    return found ? found->Value.AsText() : "<none>";
}

// The language files read from their sources, for one test.
struct SourceLanguagesOnly {
    // Saves the global setting before changing it. The destructor puts it back even when an ASSERT
    // leaves the test early, so later tests are not affected. The object must exist before the
    // language manager reads its files.
    SourceLanguagesOnly() : compiled(UseCompiledFiles) { UseCompiledFiles = false; }
    ~SourceLanguagesOnly() { UseCompiledFiles = compiled; }
    bool compiled;
};

// What the description of the templates says, property by property.
struct TExpected {
    const char* component;
    const char* className;
    const char* parent;
    // Only the listed properties are compared. An empty list still checks that the component
    // exists with the right class and parent.
    std::vector<std::pair<const char*, const char*>> values;
};

void ExpectTemplate(const char* name, const std::vector<TExpected>& expected) {
    SCOPED_TRACE(name);
    const TComponentText form = ParseComponentText(FormTemplateText(name));
    std::map<std::string, TStoredComponent> components;
    Collect(form, "", components);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.component);
        auto it = components.find(e.component);
        // ASSERT leaves only this helper, so the rest of the list goes unchecked while the calling
        // test carries on.
        ASSERT_NE(it, components.end());
        EXPECT_EQ(it->second.Text->ClassName, e.className);
        EXPECT_EQ(it->second.Parent, e.parent);
        for (const auto& [property, value] : e.values) EXPECT_EQ(ValueText(*it->second.Text, property), value) << property;
    }
}

TEST(ComponentWidgetsTemplates, TheTemplatesTravelWithThePrograms) {
    for (const char* name : {"NEW_SIMPLE_FORM", "NEW_ELEGANT_FORM"}) {
        std::string source;
        // The text the program supplies is compared with the file in the source tree, so a
        // template edited without updating the supplied copy fails here.
        ASSERT_TRUE(LoadFileToString(source, std::string(KX_SOURCE_DIR) + "/data/Forms/" + name + ".dfm"));
        EXPECT_EQ(FormTemplateText(name), source);
    }
    // A template is asked for by its bare name. An empty name, a path, a name with a space and an
    // unknown name must all throw instead of returning an empty text.
    for (const char* bad : {"", "../Forms/NEW_SIMPLE_FORM", "NEW SIMPLE", "NO_SUCH_FORM"})
        EXPECT_THROW(FormTemplateText(bad), EKxError) << bad;
}

TEST(ComponentWidgetsTemplates, TheSimpleTemplateHoldsItsComponents) {
    // Components that are not listed do not fail the test, so one added to the template needs its
    // own entry to be covered.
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
    // Shared by scbProperties and scbRelations, which must have the same settings.
    const std::vector<std::pair<const char*, const char*>> scrollBox(std::begin(margins), std::end(margins));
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
    SourceLanguagesOnly sourcesOnly;
    // The prefixes are in upper case because keys are upper-cased before the comparison. The
    // closing dot keeps a block whose name merely begins the same way from matching.
    const std::pair<const char*, const char*> blocks[] = {{"NEWSIMPLEFORM.", "NEW_SIMPLE_FORM"},
                                                          {"NEWELEGANTFORM.", "NEW_ELEGANT_FORM"}};
    for (const char* language : {"czech.xml", "english.xml"}) {
        SCOPED_TRACE(language);
        TLanguageManager manager;
        manager.Initialize("Kartex4", langs, "*.xml", langs, "");
        ASSERT_TRUE(manager.SetLanguage(language));
        for (const auto& [block, name] : blocks) {
            const TComponentText form = ParseComponentText(FormTemplateText(name));
            std::map<std::string, TStoredComponent> components;
            Collect(form, "", components);
            // Counts the components that have a Caption, the form itself included, since Collect
            // enters the root too.
            int captions = 0;
            for (const auto& [component, stored] : components)
                if (stored.Text->FindProperty("Caption")) ++captions;
            int entries = 0;
            for (int i = 0; i < manager.GetPropertyCount(); ++i) {
                const std::string key = manager.GetPropertyKey(i);
                // Starting the backward search at position 0 makes this a plain test of the
                // beginning of the key.
                if (AsciiUpperCase(key).rfind(block, 0) != 0) continue;
                ++entries;
                // Cuts the component name out of the key: NewSimpleForm.lblName.Caption becomes
                // lblName.Caption and then lblName. A key without a second dot keeps its whole
                // rest as the name.
                std::string component = key.substr(std::string(block).size());
                component = component.substr(0, component.find('.'));
                // The name self stands for the form, which has a different name in the template.
                const TComponentText* text = SameTextAscii(component, "self") ? &form : nullptr;
                // A scan and not a map lookup, because the names in the keys may differ in case
                // from the stored ones.
                for (const auto& [storedName, stored] : components)
                    if (SameTextAscii(storedName, component)) text = stored.Text;
                ASSERT_NE(text, nullptr) << key;
                // The templates hold Czech texts, so the Czech file must repeat them exactly.
                // Other languages are checked only for naming existing components and for the
                // number of entries.
                if (std::string(language) == "czech.xml")
                    EXPECT_EQ(ValueText(*text, "Caption"), manager.GetPropertyValue(i)) << key;
            }
            // The loop above finds entries without a component, and this count finds captions
            // without an entry: with 9 captions and 8 entries one text would stay untranslated.
            EXPECT_EQ(entries, captions) << block;
        }
    }
}

// The templates as the designer loads them: widgets laid out as described,
// then translated through their language blocks.
QRect Geometry(QWidget* form, const char* name) {
    auto* widget = qobject_cast<QWidget*>(FindComponent(form, name));
    // A missing component, or one that is not a widget, gives an empty rectangle, so the
    // comparison fails without a crash.
    return widget ? widget->geometry() : QRect();
}

std::string Caption(QWidget* form, const char* name) {
    // Takes self for the form, as the language keys do. A missing component and a component
    // without a Caption give different markers, so a failure tells which it was.
    QObject* component = SameTextAscii(name, "self") ? form : FindComponent(form, name);
    if (!component) return "<missing>";
    auto property = FindProperty(component, "Caption");
    return property ? PropertyText(*property) : "<none>";
}

TEST(ComponentWidgetsTemplates, TheSimpleTemplateLoadsLaidOut) {
    QWidget form;
    const TComponentNotes notes = LoadComponentText(&form, FormTemplateText("NEW_SIMPLE_FORM"));
    // Each loading note becomes a failure of its own, so all of them are seen in one run.
    for (const auto& note : notes) ADD_FAILURE() << note;
    // Qt holds back the resize events of a hidden widget until it is shown, so positions are read
    // only after this call.
    form.show();
    EXPECT_EQ(form.size(), QSize(272, 240));
    // The bottom panel is 41 high in a form of 240, so it starts at 199, and the scroll box takes
    // the 199 pixels above it.
    EXPECT_EQ(Geometry(&form, "pnlBottom"), QRect(0, 199, 272, 41));
    EXPECT_EQ(Geometry(&form, "scbMain"), QRect(0, 0, 272, 199));
    EXPECT_EQ(Geometry(&form, "edtObjectName"), QRect(8, 24, 241, 21));
    EXPECT_EQ(Geometry(&form, "mmObjectNote"), QRect(8, 68, 241, 89));
    EXPECT_EQ(Geometry(&form, "btnCancel"), QRect(189, 8, 75, 25));
    form.resize(372, 240);
    // The button keeps its distance from the right edge: 272 - 189 - 75 leaves 8 before the
    // resize, and 372 - 289 - 75 leaves 8 after it.
    EXPECT_EQ(Geometry(&form, "btnCancel"), QRect(289, 8, 75, 25));
    EXPECT_EQ(Geometry(&form, "pnlBottom"), QRect(0, 199, 372, 41));
}

TEST(ComponentWidgetsTemplates, TheElegantTemplateLoadsLaidOut) {
    QWidget form;
    const TComponentNotes notes = LoadComponentText(&form, FormTemplateText("NEW_ELEGANT_FORM"));
    for (const auto& note : notes) ADD_FAILURE() << note;
    form.show();
    EXPECT_EQ(form.size(), QSize(447, 347));
    EXPECT_EQ(Geometry(&form, "pnlMain"), QRect(0, 0, 447, 347));
    // The panels are compared with each other and not with fixed positions, because the borders of
    // pnlMain shift all three.
    const QRect top = Geometry(&form, "pnlTop"), bottom = Geometry(&form, "pnlBottom"),
                pages = Geometry(&form, "pcPages");
    EXPECT_EQ(top.height(), 56);
    EXPECT_EQ(bottom.height(), 37);
    // QRect::bottom() is the last row inside the rectangle: one with top 0 and height 56 has
    // bottom 55, so a neighbour without a gap starts at 56.
    EXPECT_EQ(pages.top(), top.bottom() + 1);
    EXPECT_EQ(bottom.top(), pages.bottom() + 1);
    EXPECT_EQ(top.width(), pages.width());
    EXPECT_EQ(top.width(), bottom.width());
    EXPECT_GE(top.left(), 8);  // the border width, and the single border inside it
    EXPECT_EQ(Geometry(&form, "imgObjectIcon").size(), QSize(32, 32));
    auto* label = qobject_cast<QWidget*>(FindComponent(&form, "lblObjectClassName"));
    ASSERT_NE(label, nullptr);
    // Shows that Font.Style from the text reached the font of the widget.
    EXPECT_TRUE(label->font().bold());
    for (const char* sheet : {"tsProperties", "tsRelations", "tsNote", "tsSysInfo"})
        EXPECT_NE(FindComponent(&form, sheet), nullptr) << sheet;
    // Loading alone must leave the stored Czech text in place, as translation is a separate step.
    EXPECT_EQ(Caption(&form, "chkSystemFlag"), "Systémový zázn.");
}

TEST(ComponentWidgetsTemplates, UnchangedTemplatesWriteBackAsStored) {
    for (const char* name : {"NEW_SIMPLE_FORM", "NEW_ELEGANT_FORM"}) {
        SCOPED_TRACE(name);
        QWidget form;
        const std::string text = FormTemplateText(name);
        LoadComponentText(&form, text);
        // The whole text is compared, so a property that is lost, added, reordered or written
        // differently on the way through the widgets fails the test.
        EXPECT_EQ(SaveComponentText(&form), text);
    }
}

TEST(ComponentWidgetsTemplates, TheTemplatesTranslateThroughTheirBlocks) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    // Declared before the manager, so the setting is already in force when the language files are
    // read.
    SourceLanguagesOnly sourcesOnly;
    TLanguageManager manager;
    manager.Initialize("Kartex4", langs, "*.xml", langs, "");
    ASSERT_TRUE(manager.SetLanguage("english.xml"));
    struct Case {
        const char* name;
        const char* block;
        // A sample of captions per form, with self for the form's own title. The block test above
        // covers the complete set of entries.
        std::vector<std::pair<const char*, const char*>> captions;
    };
    const Case cases[] = {
        {"NEW_SIMPLE_FORM", "NewSimpleForm",
         {{"self", "New form"}, {"lblName", "Name:"}, {"lblNote", "Note:"}, {"btnCancel", "Cancel"}}},
        {"NEW_ELEGANT_FORM", "NewElegantForm",
         {{"lblObjectClassName", "Object class"}, {"tsRelations", "Relations"}, {"tsSysInfo", "System information"},
          {"lblLockedUNTitle", "Locked by user:"}, {"chkStateFlag", "In recycle bin"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        LoadComponentText(&form, FormTemplateText(c.name));
        std::vector<std::string> problems;
        // The manager is passed in so that the English texts chosen in this test are used. Entries
        // that cannot be applied are expected in problems.
        TranslateForm(&form, nullptr, c.block, &problems, &manager);
        // The message after the macro is evaluated only on failure, when problems has at least one
        // element, so front() is not called on an empty vector.
        EXPECT_TRUE(problems.empty()) << problems.front();
        for (const auto& [component, caption] : c.captions) EXPECT_EQ(Caption(&form, component), caption) << component;
    }
}

}  // namespace
}  // namespace kx
