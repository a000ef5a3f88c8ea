// The designer's click events grid over a real code generation buffer and a
// script cache of real script texts.
#include <gtest/gtest.h>

#include <cstdio>

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/grids/grid_driving.h"
#include "client/core/plugins/script_cache.h"
#include "client/ui/designer/grids/ufd_click_actions.h"
#include "client/ui/designer/grids/ufd_event_grid.h"
#include "client/ui/designer/grids/ufd_event_rows.h"
#include "common/templates/forms/form_template.h"

namespace kx {
namespace {

// Selects controls of a small form in the event grid and changes their click action through the
// row editors. A choice alters two places, the OnClick property in the component tree and the
// event entry in the buffer, and the tests check both as well as the saved text. The grid rebuilds
// its rows after a change, so editors are fetched again by row kind for each step. Button1 starts
// with a direct script, Label1 with no handler and Memo1 is a control for which the grid shows no
// rows.
const char* kEventForm =
    "object Card: TForm\r\n"
    "  object Button1: TButton\r\n    OnClick = DirectScript\r\n  end\r\n"
    "  object Memo1: TMemo\r\n  end\r\n"
    "  object Label1: TLabel\r\n  end\r\n"
    "end\r\n";

// Button1's handler is stored twice, as OnClick in the form text and as the BUTTON1 entry holding
// the script. The entry uses the upper-case form of the control's name.
std::string EventStored() {
    return std::string("<FORM name=\"Card\" langid=\"CZ\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") + kEventForm +
           "]]></MAIN><EVENTS><BUTTON1 event=\"onclick\" command=\"PascalScript\" alias=\"\">"
           "<![CDATA[ShowMessage('x');]]></BUTTON1></EVENTS></FORM>";
}

// A printf pattern whose two arguments are the script's name and its language. Tisk has a comment
// line above it, which turns up in the function list, while Bez has none.
const char* kEventScript =
    "// Name=%s\r\n// LangID=%s\r\n\r\n"
    "// Vytiskne fakturu\r\nprocedure Tisk;\r\nbegin\r\nend;\r\n\r\n"
    "procedure Bez;\r\nbegin\r\nend;\r\n";

class FormDesignerEventGrid : public ::testing::Test {
protected:
    // The language and the script cache are in place before the buffer is handed to the grid,
    // because the script functions offered depend on both.
    void SetUp() override {
        buffer = TBuffer::CreateFromStream({}, &form, EventStored());
        buffer->Header().SetLangID("CZ");
        AddScript("faktury.pas", "Faktury", "CZ");
        grid.SetScriptCache(&cache);
        grid.SetBuffer(buffer.get());
    }
    void AddScript(const char* file, const char* name, const char* langId) {
        char text[512];
        // snprintf cuts whatever goes past 511 characters, so a longer pattern needs a larger
        // array.
        std::snprintf(text, sizeof text, kEventScript, name, langId);
        cache.AddText(text, file);
    }
    // Looks at the form's direct children only and returns null for an unknown name, which Show
    // would pass on unchecked.
    TComponentText* Child(const char* name) {
        for (TComponentText& c : form.Children)
            if (c.Name == name) return &c;
        return nullptr;
    }
    void Show(const char* name) { grid.ShowSelectedEventData({Child(name)}, &form); }
    void Choose(int row, int entry) { test::ChooseInGrid(grid, row, entry); }
    void Type(int row, const char* text) { test::TypeInGrid(grid, row, text); }

    // The order matters on destruction: the grid goes first, while the cache, buffer and component
    // tree it was given still exist.
    TComponentText form;
    std::unique_ptr<TBuffer> buffer;
    TScriptCache cache;
    TEventGrid grid;
};

using Rows = std::vector<int>;

TEST_F(FormDesignerEventGrid, RowsFollowTheClickAction) {
    struct TCase {
        const char* Control;
        int Action;  // entry of the action list, -1: as loaded
        Rows Expected;
    };
    // The cases share one grid and build on each other. Label1 has to be seen as loaded before an
    // action is chosen for it, and the later choices replace one another.
    for (const TCase& c : {TCase{"Memo1", -1, {}}, TCase{"Label1", -1, {erAction}},
                           TCase{"Button1", -1, {erAction, erDirectScript}},
                           TCase{"Label1", 7, {erAction, erScriptFunction, erParams}},
                           TCase{"Label1", 8, {erAction, erPlugInFunction, erParams}},
                           TCase{"Label1", 1, {erAction}}, TCase{"Label1", 0, {erAction}}}) {
        Show(c.Control);
        if (c.Action >= 0) Choose(erAction, c.Action);
        EXPECT_EQ(grid.RowKinds(), c.Expected) << c.Control << " " << c.Action;
    }
    // Entry 0, chosen last, removes the property altogether and does not leave an empty value
    // behind.
    EXPECT_EQ(Child("Label1")->FindProperty("OnClick"), nullptr);
}

TEST_F(FormDesignerEventGrid, ChoosingAnActionSetsTheHandlerAndSwitchingClearsTheEntry) {
    Show("Button1");
    // Action numbers run one behind the list entries, since entry 0 means no action. The direct
    // script is action 8 here but entry 9 in the list, and entry 1 gives PostChanges.
    EXPECT_EQ(GetClickAction(*Child("Button1")), 8);
    EXPECT_EQ(grid.ValueText(erAction), ClickActionName(8));
    QSignalSpy removed(&grid, &TEventGrid::EventScriptRemoved);
    QSignalSpy modified(&grid, &TEventGrid::Modified);
    Choose(erAction, 1);
    // Button1 had a script, so leaving the direct script action announces its removal besides the
    // ordinary modification.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(Child("Button1")->FindProperty("OnClick")->Value.text, "PostChanges");
    // The entry itself stays and keeps its event name; the command and the script text are
    // emptied, so the old script cannot linger under the new action.
    TEventExtraData* entry = grid.CurrentEventData();
    EXPECT_TRUE(entry->FCommand.empty());
    EXPECT_TRUE(entry->FText.empty());
    EXPECT_EQ(entry->FEventName, "onclick");
    // Choosing the entry already in force is no change, and the count stays at 1.
    Choose(erAction, 1);
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(FormDesignerEventGrid, ParametersAreStoredOneALineAndShownJoined) {
    Show("Label1");
    Choose(erAction, 8);
    Type(erPlugInFunction, "plugin.run");
    Type(erParams, "a, b");
    TEventExtraData* entry = grid.CurrentEventData();
    // The comma and the blank after it are replaced by a line break: "a, b" is kept as two lines,
    // shown joined again, and saved as two child elements.
    EXPECT_EQ(entry->FParams, "a\r\nb");
    EXPECT_EQ(grid.ValueText(erParams), "a, b");
    TUserFormTemplate saved;
    // Parsing the saved text again tests what is really written, not just the entry in memory.
    saved.LoadFromStream(buffer->SaveToStream());
    const XmlNode label = saved.Root().child("EVENTS").child("LABEL1");
    ASSERT_TRUE(label);
    EXPECT_EQ(label.attr("command"), "plugin.run");
    std::vector<std::string> params;
    for (const XmlNode& p : label.children()) params.push_back(p.text());
    EXPECT_EQ(params, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FormDesignerEventGrid, AScriptFunctionIsFoundOnlyInScriptsOfTheFormsLanguage) {
    // This script has an empty language, while the form's is CZ. It contains the same two
    // procedures, so any of them being offered would show in the list.
    AddScript("spolecne.pas", "Spolecne", "");
    Show("Label1");
    Choose(erAction, 7);
    auto* combo = qobject_cast<QComboBox*>(grid.Editor(erScriptFunction));
    ASSERT_TRUE(combo);
    // The count stays at two, so the script without a language has added nothing.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Faktury: Vytiskne fakturu");
    struct TCase {
        int Entry;
        const char* Command;
        const char* Alias;
    };
    // The order is needed: entry 0 fills the command and the alias, and entry 1 must then empty
    // both. The alias joins the script's name with the comment above the procedure.
    for (const TCase& c : {TCase{0, "script.faktury.Tisk", "Faktury: Vytiskne fakturu"}, TCase{1, "", ""}}) {
        Choose(erScriptFunction, c.Entry);
        EXPECT_EQ(grid.CurrentEventData()->FCommand, c.Command) << c.Entry;
        EXPECT_EQ(grid.CurrentEventData()->FAlias, c.Alias) << c.Entry;
    }
}

TEST_F(FormDesignerEventGrid, TheDirectScriptButtonMakesTheParametersCode) {
    Show("Label1");
    Choose(erAction, 9);
    QSignalSpy opened(&grid, &TEventGrid::DirectScriptOpened);
    auto* button = qobject_cast<QPushButton*>(grid.Editor(erDirectScript));
    ASSERT_TRUE(button);
    button->click();
    ASSERT_EQ(opened.count(), 1);
    // Opening the script editor is enough to set this flag, before any code has been typed.
    EXPECT_TRUE(grid.CurrentEventData()->FParamsAsCode);
}

// A person with a screen reader reaches each row's editor by its caption:
// the grid's viewport lists the rows, a caption that labels the editor
// beside it and the editor, each a child of its parent.
TEST_F(FormDesignerEventGrid, EachEditorIsLabelledByItsCaptionForAssistiveTools) {
    grid.show();
    Show("Label1");
    Choose(erAction, 8);
    // The rows a rebuild took away go once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(grid.viewport());
    ASSERT_TRUE(pane && rows);
    ASSERT_EQ(rows->parent(), pane);
    EXPECT_GE(pane->indexOfChild(rows), 0);
    struct TCase {
        int Row;
        QAccessible::Role EditorRole;
        bool NamedByCaption;  // a list's name is its chosen entry
    };
    // In the order of the rows on screen, as the loop finds each row's widgets by position.
    const std::vector<TCase> cases = {{erAction, QAccessible::ComboBox, false},
                                      {erPlugInFunction, QAccessible::EditableText, true},
                                      {erParams, QAccessible::EditableText, true}};
    // Three rows with a caption and an editor each make six children; leftovers of an earlier
    // rebuild would raise the number.
    ASSERT_EQ(rows->childCount(), int(2 * cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString caption = QString::fromStdString(EventRowCaption(cases[i].Row));
        // Captions take the even places and editors the odd ones, so row 1 has children 2 and 3.
        QAccessibleInterface* label = rows->child(int(2 * i));
        QAccessibleInterface* editor = rows->child(int(2 * i + 1));
        ASSERT_TRUE(label && editor) << i;
        EXPECT_EQ(label->role(), QAccessible::StaticText) << i;
        EXPECT_EQ(label->text(QAccessible::Name), caption) << i;
        EXPECT_EQ(editor->object(), grid.Editor(cases[i].Row)) << i;
        EXPECT_EQ(editor->role(), cases[i].EditorRole) << i;
        if (cases[i].NamedByCaption) EXPECT_EQ(editor->text(QAccessible::Name), caption) << i;
        EXPECT_EQ(editor->parent(), rows) << i;
        // The link is checked from both ends: the editor names its caption as label, and the
        // caption names the editor as what it labels.
        const auto labels = editor->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << i;
        EXPECT_EQ(labels.front().first, label) << i;
        const auto labelled = label->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1) << i;
        EXPECT_EQ(labelled.front().first, editor) << i;
    }
    // Rebuilt with fewer rows, the grid lists what it shows now.
    Choose(erAction, 1);
    // The processEvents call inside Choose does not deliver deferred deletions, so the removed
    // rows would otherwise still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows->childCount(), 2);
}

}  // namespace
}  // namespace kx
