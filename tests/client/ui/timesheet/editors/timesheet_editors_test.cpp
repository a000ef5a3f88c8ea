// The time sheet designers offscreen: edits of the header, style,
// data-definition and parameter trees land in the template state and in
// the document that saving builds; locations of new templates; drops of
// users onto the header.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QSignalSpy>

#include <Qsci/qsciscintilla.h>

#include "client/core/records/display_texts.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/editors/timesheet_style_values.h"
#include "client/ui/timesheet/editors/timesheet_texts.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/xml/xml_document.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Edits templates through the trees and actions of TTimeSheetEditors. A template enters by
// NewTemplate or LoadTemplate, edits go in through SetText, the action methods or the SQL editor,
// and results are read from Header, Storage, Params and the nodes, or from the document
// BuildTemplate makes. Dialogs and messages are replaced by hooks such as EditParam, EditSql,
// PickParam and PostMessageText. Definition edits act on the focused node, so focus has to be set
// before the edit. SetModified(false) between steps lets a later check see one action alone. Row
// and ChildOfKind return null when nothing matches.
PVirtualNode Row(TVirtualStringTree* tree, int index) {
    PVirtualNode node = tree->GetFirst();
    while (node && int(node->Index) != index) node = tree->GetNextSibling(node);
    return node;
}

// Looks at direct children only, not deeper levels. The tree keeps ownership of the returned node,
// so the pointer is of no use once the node is deleted. The kind is the same number that
// DataDefKindText takes.
PVirtualNode ChildOfKind(PVirtualNode node, int kind) {
    for (const auto& child : node->Children)
        if (TTimeSheetEditors::DataItemOf(child.get())->Kind == kind) return child.get();
    return nullptr;
}

// Types text into the SQL editor for a definition node.
void TypeSql(TTimeSheetEditors& editors, PVirtualNode node, const std::string& text) {
    // Focus comes first because the SQL editor writes into the focused definition node; with the
    // order swapped the text would go to whichever node had the focus before.
    editors.vstDataDef->SetFocusedNode(node);
    editors.seSQL->setText(QString::fromStdString(text));
}

TTemplateHeader NewHeader(const std::string& name) {
    TTemplateHeader header;
    header.Name = name;
    header.LangID = "CZ";
    return header;
}

TEST(TimeSheetEditors, TreeEditsLandInTheTemplateStateAndTheSavedDocument) {
    test::QtApp();
    RefreshDisplayTexts();
    TTimeSheetEditors editors;
    editors.NewTemplate(NewHeader("Rozvrh"), {});
    // Attached after NewTemplate, so only signals caused by the edits below are counted.
    QSignalSpy modified(&editors, &TTimeSheetEditors::ModifiedChanged);
    EXPECT_FALSE(editors.Modified());

    // The description is kept on one line: the "\r\n" becomes a single blank, giving "Dva řádky".
    editors.vstHeader->SetText(Row(editors.vstHeader, 2), 1, "Dva\r\nřádky");
    // Row 3 is the owner, which lands in Storage and not in Header like the row above it.
    editors.vstHeader->SetText(Row(editors.vstHeader, 3), 1, "novak");
    EXPECT_EQ(editors.Header.Description, "Dva řádky");
    EXPECT_EQ(editors.Storage.User, "novak");
    EXPECT_TRUE(editors.Modified());
    // Two edits give one signal: it reports the step from unmodified to modified, and the second
    // edit finds the flag already set.
    EXPECT_EQ(modified.count(), 1);

    // The trees take the displayed texts while the state keeps stored codes: ViewText(3) is stored
    // as "month" and DateMacroText(5) as "$NEXTMONTH".
    editors.vstStyle->SetText(Row(editors.vstStyle, tsspView), 1, ViewText(3));
    editors.vstStyle->SetText(Row(editors.vstStyle, tsspInitDate), 1, DateMacroText(5));
    editors.vstStyle->SetText(Row(editors.vstStyle, tsspRangeMode), 1, DisplayTexts().Yes);
    EXPECT_EQ(editors.StyleValue(tsspView), "month");
    EXPECT_EQ(editors.StyleValue(tsspInitDate), "$NEXTMONTH");
    EXPECT_TRUE(editors.RangeMode());

    editors.acAddGroupSqlExecute();
    // Adding a statement moves the focus to its new node, which is how the test gets hold of it.
    PVirtualNode group = editors.vstDataDef->FocusedNode();
    ASSERT_NE(group, nullptr);
    TypeSql(editors, group, "SELECT SOL_ID, OBJECT_ID, NAME FROM OBJECTS");
    // A new group already has its child nodes, so the part of kind 3 can be filled without adding
    // it first.
    TypeSql(editors, ChildOfKind(group, 3), "DELETE FROM X WHERE ID = :OBJECT_ID");
    editors.acAddItemSqlExecute();
    PVirtualNode item = editors.vstDataDef->FocusedNode();
    TypeSql(editors, item, "SELECT * FROM ITEMS WHERE G = :GROUPS$OBJECT_ID");
    // Kind 13 holds a switch and not a statement. The check box applies to the focused node, and
    // its checked state is saved as "1".
    editors.vstDataDef->SetFocusedNode(ChildOfKind(item, 13));
    editors.cbAllowForm->setChecked(true);

    TQueryParam param;
    param.Name = "P";
    param.Alias = "Parametr";
    param.Type = qptText;
    param.Value = "a\r\nb";
    // Takes the place of the parameter dialog: it overwrites the offered parameter, and returning
    // true accepts it.
    editors.EditParam = [&](TQueryParam& edited, QPoint) {
        edited = param;
        return true;
    };
    editors.acAddParamExecute();
    ASSERT_EQ(editors.Params.size(), 1u);
    EXPECT_EQ(editors.Params[0].Value, "a\r\nb");

    TTimeSheetTemplate built;
    editors.BuildTemplate(built);
    TTimeSheetTemplate saved;
    // Saving and loading again makes the checks below read the written document and not the state
    // held in memory.
    saved.LoadFromStream(built.SaveToStream());
    EXPECT_EQ(saved.GetHeader().Name, "Rozvrh");
    EXPECT_EQ(saved.GetHeader().Kind, tkTimeSheet);
    // The stored "month" reads back as 3, the same number that ViewText was given above.
    EXPECT_EQ(saved.GetView(), 3);
    EXPECT_EQ(saved.GetInitDate(), "$NEXTMONTH");
    EXPECT_EQ(saved.GetRangeMode(), 1);
    // XML reads the line break as a line feed.
    EXPECT_EQ(saved.GetHint(), "$DATETIME\n$TITLE");
    ASSERT_EQ(saved.GetGroupSelectCount(), 1);
    // GetGroupSelect returns the statement and also fills in this element, which GetDefinitionPart
    // needs to find the other parts of the same group.
    XmlNode groupElement;
    EXPECT_EQ(saved.GetGroupSelect(0, &groupElement), "SELECT SOL_ID, OBJECT_ID, NAME FROM OBJECTS");
    EXPECT_EQ(saved.GetDefinitionPart(groupElement, 3), "DELETE FROM X WHERE ID = :OBJECT_ID");
    // Empty parts are left out.
    EXPECT_FALSE(groupElement.selectOne("GROUP_UPD_TEXT"));
    XmlNode itemElement;
    EXPECT_EQ(saved.GetItemSelect(0, &itemElement), "SELECT * FROM ITEMS WHERE G = :GROUPS$OBJECT_ID");
    EXPECT_EQ(saved.GetDefinitionPart(itemElement, 13), "1");
    const TQueryParamList params = saved.GetParameters();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].Name, "P");
    EXPECT_EQ(params[0].Type, qptText);
    // The editors' own list keeps its line breaks.
    EXPECT_EQ(editors.Params[0].Value, "a\r\nb");

    // The saved document opens again with the same trees.
    TTimeSheetEditors reopened;
    // Loading fills the trees through the same state that edits change, yet it must leave the
    // template unmodified.
    reopened.LoadTemplate(saved, {});
    EXPECT_FALSE(reopened.Modified());
    EXPECT_EQ(reopened.StyleValue(tsspView), "month");
    EXPECT_EQ(reopened.vstHeader->Text(Row(reopened.vstHeader, 0), 1), "Rozvrh");
    // Stops the test unless there is exactly one group, because the next checks index Children[0].
    ASSERT_EQ(reopened.GroupsRoot->ChildCount(), 1u);
    EXPECT_EQ(TTimeSheetEditors::ChildText(reopened.GroupsRoot->Children[0].get(), 3),
              "DELETE FROM X WHERE ID = :OBJECT_ID");
    // The path joins the kind texts from the root down to the node with backslashes, here kinds 0,
    // 1 and 3.
    EXPECT_EQ(DefinitionNodePath(ChildOfKind(reopened.GroupsRoot->Children[0].get(), 3)),
              DataDefKindText(0) + "\\" + DataDefKindText(1) + "\\" + DataDefKindText(3));
    EXPECT_EQ(reopened.Params.size(), 1u);
}

TEST(TimeSheetEditors, StyleTextsGiveTheStoredValues) {
    test::QtApp();
    RefreshDisplayTexts();
    // Typed is what a user enters in the style tree and Stored is the value kept for it. A view
    // text that matches nothing is stored as empty, while the hint keeps its line breaks
    // unchanged.
    struct TCase {
        int Kind;
        std::string Typed, Stored;
    } const cases[] = {
        {tsspView, ViewText(1), "day"},
        {tsspView, ViewText(6), "sheet"},
        {tsspView, "něco", ""},
        {tsspInitDate, "", ""},
        {tsspInitDate, DateMacroText(0), "$TODAY"},
        {tsspInitDate, DateMacroText(9), "$PASTYEAR"},
        // A date that cannot be read clears the initial date.
        {tsspInitDate, "zítra", ""},
        {tsspRangeMode, DisplayTexts().Yes, "1"},
        {tsspRangeMode, DisplayTexts().No, "0"},
        {tsspHint, "$TITLE\r\n$NAME", "$TITLE\r\n$NAME"},
    };
    for (const TCase& c : cases) EXPECT_EQ(StyleValueFromText(c.Kind, c.Typed), c.Stored) << c.Kind << " " << c.Typed;
    // Stored view codes are matched without regard to case: "Week" gives the same text as "week"
    // would.
    EXPECT_EQ(StyleDisplayText(tsspView, "Week"), ViewText(2));
    // An unknown macro is displayed as empty and not as its raw name.
    EXPECT_EQ(StyleDisplayText(tsspInitDate, "$NOPE"), "");
    // The hint is shown on one line although its stored form keeps the break.
    EXPECT_EQ(StyleDisplayText(tsspHint, "$DATETIME\r\n$TITLE"), "$DATETIME $TITLE");
    EXPECT_EQ(StyleDisplayText(tsspRangeMode, "1"), DisplayTexts().Yes);
    // A typed date keeps its time of day only when it has one.
    const std::string date = StyleValueFromText(tsspInitDate, StyleDisplayText(tsspInitDate, "2024-03-01"));
    // The displayed date was fed back in as typed text, so the display form has to be one that the
    // parser reads. With no time of day it returns to exactly the stored "2024-03-01".
    EXPECT_EQ(date, "2024-03-01");
}

TEST(TimeSheetEditors, NewTemplatesGetTheirNameWithoutAccentsAndTheFirstFreeNumber) {
    const std::vector<std::string> taken{"Zluty rozvrh", "Zluty rozvrh 2"};
    // Builds the predicate that FreeLocation asks about each candidate. The inner lambda copies
    // the list, so it does not depend on the lifetime of the temporary lists passed below.
    const auto isTaken = [&](const std::vector<std::string>& list) {
        return [list](const std::string& location) {
            return std::find(list.begin(), list.end(), location) != list.end();
        };
    };
    EXPECT_EQ(TTimeSheetEditors::FreeLocation("Žlutý rozvrh", isTaken({})), "Zluty rozvrh");
    EXPECT_EQ(TTimeSheetEditors::FreeLocation("Žlutý rozvrh", isTaken({"Zluty rozvrh"})), "Zluty rozvrh 2");
    // Numbering starts at 2: the plain name is tried first, then " 2", and with both taken the
    // result is "Zluty rozvrh 3".
    EXPECT_EQ(TTimeSheetEditors::FreeLocation("Žlutý rozvrh", isTaken(taken)), "Zluty rozvrh 3");

    test::QtApp();
    TTimeSheetEditors editors;
    editors.NewTemplate(NewHeader("Žlutý rozvrh"), {});
    // An edit makes the template modified and so enables saving; QAction::trigger does nothing on
    // a disabled action.
    editors.vstHeader->SetText(Row(editors.vstHeader, 1), 1, "Plány");
    EXPECT_TRUE(editors.acSave->isEnabled());
    int saved = 0;
    editors.BeforeSave = [&] { ++saved; };
    editors.acSave->trigger();
    EXPECT_EQ(saved, 1);
    // The location comes from the template's name with the accents removed, not from the text just
    // entered in row 1.
    EXPECT_EQ(editors.Storage.Location, "Zluty rozvrh");
    // Saving clears the flag at once, before any upload result has arrived. A failed upload
    // therefore has to set it again, as checked below.
    EXPECT_FALSE(editors.Modified());
    // A failed upload of a template never stored keeps it modified and says why.
    std::string message;
    // Joins the three arguments with bars so that a single comparison covers the message kind, its
    // text and the server's detail.
    editors.PostMessageText = [&](int kind, const std::string& text, const std::string& detail) {
        message = std::to_string(kind) + "|" + text + "|" + detail;
    };
    editors.TemplateUploaded(editors.Storage, "duplicate", false);
    EXPECT_TRUE(editors.Modified());
    EXPECT_EQ(message,
              "3|Uložení rozvrhu pod názvem \"Zluty rozvrh\" se nezdařilo\\n je duplicitní jméno šablony, "
              "použijte jiné.|duplicate");
    // Success ends the state of a new template: AsNew is cleared, whereas the failure before it
    // had left the template modified.
    editors.TemplateUploaded(editors.Storage, {}, true);
    EXPECT_FALSE(editors.Storage.AsNew);
}

TEST(TimeSheetEditors, DeletingStatementsFocusesTheNextSiblingOrNothing) {
    test::QtApp();
    TTimeSheetEditors editors;
    editors.NewTemplate(NewHeader("R"), {});
    QSignalSpy definitions(&editors, &TTimeSheetEditors::DefinitionsChanged);
    editors.acAddGroupSqlExecute();
    PVirtualNode first = editors.vstDataDef->FocusedNode();
    editors.acAddGroupSqlExecute();
    PVirtualNode second = editors.vstDataDef->FocusedNode();
    // The second group is deselected and the first is both focused and selected, so the deletion
    // can only hit the first.
    editors.vstDataDef->SetSelected(second, false);
    editors.vstDataDef->SetFocusedNode(first);
    editors.vstDataDef->SetSelected(first, true);
    EXPECT_TRUE(editors.acDelDataDef->isEnabled());
    editors.acDelDataDefExecute();
    EXPECT_EQ(editors.vstDataDef->FocusedNode(), second);
    EXPECT_EQ(editors.GroupsRoot->ChildCount(), 1u);
    // Runs without selecting anything again: the focus that moved to the second group is enough to
    // delete it. With no sibling left the focus becomes null.
    editors.acDelDataDefExecute();
    EXPECT_EQ(editors.vstDataDef->FocusedNode(), nullptr);
    EXPECT_EQ(editors.GroupsRoot->ChildCount(), 0u);
    EXPECT_EQ(definitions.count(), 2);
    // The roots cannot be deleted.
    editors.vstDataDef->SetFocusedNode(editors.GroupsRoot);
    EXPECT_FALSE(editors.acDelDataDef->isEnabled());
}

TEST(TimeSheetEditors, TheSqlEditorEditsTheFocusedStatementUnderItsPath) {
    test::QtApp();
    TTimeSheetEditors editors;
    editors.NewTemplate(NewHeader("R"), {});
    editors.acAddItemSqlExecute();
    PVirtualNode item = editors.vstDataDef->FocusedNode();
    TypeSql(editors, item, "SELECT 1");
    // Typing the statement had marked the template modified; clearing that here lets the checks
    // below judge the SQL dialog alone.
    editors.SetModified(false);
    std::string title;
    bool answer = false;
    // Changes the text even when it goes on to return false, so the first run shows that a refused
    // edit is thrown away. The answer is captured by reference and can be switched between the
    // runs.
    editors.EditSql = [&](std::string& text, const std::string& path) {
        title = path;
        text += " FROM RDB$DATABASE";
        return answer;
    };
    editors.acEditDataDefExecute();
    EXPECT_EQ(title, DataDefKindText(6) + "\\" + DataDefKindText(7));
    EXPECT_EQ(TTimeSheetEditors::DataItemOf(item)->Text(), "SELECT 1");
    EXPECT_FALSE(editors.Modified());
    answer = true;
    editors.acEditDataDefExecute();
    // The addition appears once, which shows that the second run started from "SELECT 1" and kept
    // nothing of the refused text.
    EXPECT_EQ(TTimeSheetEditors::DataItemOf(item)->Text(), "SELECT 1 FROM RDB$DATABASE");
    // The visible SQL editor must follow the node, or it would go on showing the old statement.
    EXPECT_EQ(editors.seSQL->text().toStdString(), "SELECT 1 FROM RDB$DATABASE");
    EXPECT_TRUE(editors.Modified());
    // Form definitions and the roots have no statement.
    for (PVirtualNode node : {ChildOfKind(item, 13), editors.ItemsRoot}) {
        editors.vstDataDef->SetFocusedNode(node);
        EXPECT_FALSE(editors.acEditDataDef->isEnabled());
    }
    // Kind 9 is a child of the same item as kind 13 but does hold a statement, so being a child
    // node is not what disables the action.
    editors.vstDataDef->SetFocusedNode(ChildOfKind(item, 9));
    EXPECT_TRUE(editors.acEditDataDef->isEnabled());
}

TEST(TimeSheetEditors, ParametersTakeTypedValuesAndPickedKeys) {
    test::QtApp();
    TTimeSheetTemplate tmpl;
    tmpl.ForceRoot(tkTimeSheet);
    TQueryParam number;
    number.Name = "N";
    number.Type = qptInteger;
    number.Value = "1";
    TQueryParam object;
    object.Name = "O";
    object.Type = qptInteger;
    // Special sets this parameter apart: both are qptInteger, but this one refuses typed text and
    // takes its value from PickParam.
    object.Special = "OBJECT";
    tmpl.SetParameter("N", number);
    tmpl.SetParameter("O", object);
    TTimeSheetEditors editors;
    editors.LoadTemplate(tmpl, {});
    ASSERT_EQ(editors.Params.size(), 2u);
    QSignalSpy edited(&editors, &TTimeSheetEditors::ParameterEdited);
    editors.vstParams->SetText(Row(editors.vstParams, 0), 1, "42");
    EXPECT_EQ(editors.Params[0].Value, "42");
    // Text that is no number changes nothing.
    editors.vstParams->SetText(Row(editors.vstParams, 0), 1, "abc");
    EXPECT_EQ(editors.Params[0].Value, "42");
    // Three things hold after two attempts: the value is "42", the refused "abc" left it alone,
    // and only the accepted edit sent a signal.
    EXPECT_EQ(edited.count(), 1);
    // A special parameter is changed by its picker only.
    editors.vstParams->SetText(Row(editors.vstParams, 1), 1, "typed");
    EXPECT_EQ(editors.Params[1].Value, "");
    // Replaces the picker: key is what gets stored and alias is what the cell shows.
    editors.PickParam = [](const TQueryParam&, QPoint, std::string& key, std::string& alias) {
        key = "5,17";
        alias = "Osoba Novák";
        return true;
    };
    // The page gets a size and is shown before the in-place edit is opened on its tree.
    editors.resize(400, 300);
    editors.ParametersPage()->resize(300, 200);
    editors.ParametersPage()->show();
    PVirtualNode row = Row(editors.vstParams, 1);
    editors.vstParams->SetFocusedNode(row);
    editors.vstParams->SetFocusedColumn(1);
    ASSERT_TRUE(editors.vstParams->EditNode(row, 1));
    // The cast checks that the special parameter is edited through a link with a button; the plain
    // link would give null and stop the test here.
    auto* link = dynamic_cast<TButtonEditLinkEx*>(editors.vstParams->EditLink().get());
    ASSERT_NE(link, nullptr);
    link->ButtonClick();
    EXPECT_EQ(editors.Params[1].Value, "5,17");
    EXPECT_EQ(editors.Params[1].ValueAlias, "Osoba Novák");
    EXPECT_EQ(editors.vstParams->Text(row, 1), "Osoba Novák");
    // One signal for the typed 42 and one for the picked key; the text typed into the special
    // parameter sent none.
    EXPECT_EQ(edited.count(), 2);
    // Changing values is no change of the template.
    EXPECT_FALSE(editors.Modified());
    editors.vstParams->SetFocusedNode(Row(editors.vstParams, 0));
    // Removing a parameter does change the template, unlike giving it a value. The remaining "O"
    // moves up to index 0.
    editors.acDelParamExecute();
    EXPECT_EQ(editors.Params.size(), 1u);
    EXPECT_EQ(editors.Params[0].Name, "O");
    EXPECT_TRUE(editors.Modified());
}

TEST(TimeSheetEditors, AUserDroppedOntoTheUserRowBecomesTheOwner) {
    test::QtApp();
    TTimeSheetEditors editors;
    editors.NewTemplate(NewHeader("R"), {});
    editors.resize(400, 400);
    // The window is shown and its events are processed first, so that CellRect returns laid-out
    // positions for the drop points.
    editors.show();
    test::DrainEvents();
    struct TCase {
        // Tag is the kind of records being dragged and Row the header row under the pointer. Tags
        // 108 and 109 are accepted with one account on row 3; changing the row, the tag or the
        // number of accounts is enough to refuse the drop.
        int Tag, Row;
        std::vector<std::string> Accounts;
        bool Taken;
    } const cases[] = {
        {108, 3, {"novak"}, true},
        {109, 3, {"Správci"}, true},
        {108, 0, {"novak"}, false},       // another row
        {107, 3, {"novak"}, false},       // an object list
        {108, 3, {"a", "b"}, false},      // more than one
    };
    for (const TCase& c : cases) {
        // Owner and flag are reset for each case, otherwise a refused drop would appear to have
        // taken the account of the case before.
        editors.Storage.User.clear();
        editors.SetModified(false);
        TRecordsMimeData data(c.Tag);
        data.Accounts = c.Accounts;
        const QPoint at = editors.vstHeader->CellRect(Row(editors.vstHeader, c.Row), 1).center();
        // With false the call only answers whether the drop would be accepted and must change
        // nothing; the same call with true carries it out.
        EXPECT_EQ(editors.HeaderDrop(&data, at, false), c.Taken);
        EXPECT_FALSE(editors.Modified());
        EXPECT_EQ(editors.HeaderDrop(&data, at, true), c.Taken);
        EXPECT_EQ(editors.Storage.User, c.Taken ? c.Accounts.front() : "") << c.Tag << " " << c.Row;
        EXPECT_EQ(editors.Modified(), c.Taken) << c.Tag << " " << c.Row;
    }
}

}  // namespace
}  // namespace kx
