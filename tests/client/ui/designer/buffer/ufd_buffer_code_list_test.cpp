// The design buffer frame's code list over real stored forms: its tool
// bar's SQL items added, deleted and moved, update conditions from the
// tree's menu, script items added and deleted, calculated hint scripts
// numbered, hint scripts converted; and the inspector's rules after a change.
#include <gtest/gtest.h>

#include <cctype>

#include <QAction>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "common/templates/forms/form_template.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Checks the code list of the design buffer by working its actions and menus and comparing three
// views of the result: the tree, the buffer's stored items and, in places, the saved template.
// Most tests open a form with script items of its own; the later ones use forms whose scripts are
// written in the controls' hints, which are numbered, converted or emptied. Actions work on the
// focused node or on the designer's selection, so a test sets these before it triggers anything.
const char* kCodeListDefinition =
    "object Card: TForm\r\n"
    "  object edtA: TEdit\r\n    Left = 8\r\n    Top = 8\r\n  end\r\n"
    "  object edtB: TEdit\r\n    Left = 8\r\n    Top = 40\r\n  end\r\n"
    "  object btnGo: TButton\r\n    Left = 8\r\n    Top = 72\r\n  end\r\n"
    "end\r\n";

// The tests count on this content: three named SELECTs, two UPDATEs without names, and two SIMPLE
// scripts. EDTA belongs to the control edtA and reads edtB, while BTNX matches no control of the
// definition. The UPDATEs are shown by position, as Update_0 and Update_1.
std::string CodeListStoredForm() {
    return StoredFormOf(kCodeListDefinition,
                        "<SELECT_SQL name=\"one\"><![CDATA[select 1]]></SELECT_SQL>"
                        "<SELECT_SQL name=\"two\"><![CDATA[select 2]]></SELECT_SQL>"
                        "<SELECT_SQL name=\"three\"><![CDATA[select 3]]></SELECT_SQL>"
                        "<UPDATE_SQL><![CDATA[update A set X = 1]]></UPDATE_SQL>"
                        "<UPDATE_SQL><![CDATA[update B set X = 2]]></UPDATE_SQL>"
                        "<SCRIPTS><SIMPLE name=\"EDTA\" kind=\"txt\"><![CDATA[$EDTB]]></SIMPLE>"
                        "<SIMPLE name=\"BTNX\" kind=\"txt\"><![CDATA[1]]></SIMPLE></SCRIPTS>");
}

struct TCodeListFrame : TBufferFrame {
    explicit TCodeListFrame(const std::string& stored = CodeListStoredForm()) : TBufferFrame(stored) {}
    TVirtualStringTree& Codes() const { return *Frame->vstCodes; }
    // Walks the whole tree and gives the first node whose caption matches exactly, or null.
    // Captions change as items are moved, deleted or given conditions, so a node has to be looked
    // up again after such a step.
    PVirtualNode Node(const std::string& text) const {
        for (PVirtualNode n = Codes().GetFirst(); n; n = Codes().GetNext(n))
            if (Codes().Text(n, -1) == text) return n;
        return nullptr;
    }
    void Focus(PVirtualNode node) const {
        // A fatal failure here ends only this helper; the calling test goes on.
        ASSERT_NE(node, nullptr);
        Codes().SetFocusedNode(node);
    }
    std::vector<std::string> Children(PVirtualNode parent) const {
        std::vector<std::string> texts;
        // Takes direct children only, in tree order, so the result can be compared with the stored
        // order.
        for (PVirtualNode n = Codes().GetFirstChild(parent); n; n = Codes().GetNextSibling(n)) texts.push_back(Codes().Text(n, -1));
        return texts;
    }
    std::vector<std::string> SelectNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < Buffer().SelectCount(); ++i) names.push_back(Buffer().Selects(i)->FName);
        return names;
    }
    std::vector<std::string> MenuTexts(QMenu* menu) const {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts.push_back(a->text().toStdString());
        return texts;
    }
    // Gives null when the menu has no such entry. The menus are filled for the focused node, so
    // the lookup has to follow FillConditionMenus.
    QAction* MenuItem(QMenu* menu, const std::string& text) const {
        for (QAction* a : menu->actions())
            if (a->text().toStdString() == text) return a;
        return nullptr;
    }
};

TEST(FormDesignerCodeListBar, TheBarHoldsTheListsActions) {
    TCodeListFrame f;
    auto* bar = f.Frame->findChild<QToolBar*>("atbCodes");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(f.Frame->aopCodes->isAncestorOf(bar));
    const QList<QAction*> actions = bar->actions();
    for (QAction* a : {f.Frame->acAddSQL, f.Frame->acDelSQL, f.Frame->acMoveSqlUp, f.Frame->acMoveSqlDn,
                       f.Frame->acSortCalculated, f.Frame->acCnvScripts})
        EXPECT_TRUE(actions.contains(a)) << a->objectName().toStdString();
}

TEST(FormDesignerCodeListBar, WhatIsEnabledFollowsTheFocusedNode) {
    struct TCase {
        const char* Node;  // a category by its kind when a number
        bool Add, Del, Up, Down, DelCode;
    };
    // A first item cannot move up and a last one cannot move down: "one" has Down only, "three"
    // has Up only, and "two" has both. A category node allows adding at most, and category 5 not
    // even that. A SIMPLE script such as EDTA is deleted by acDelCodeItem, not by acDelSQL.
    const TCase cases[] = {
        {"0", true, false, false, false, false},     {"one", true, true, false, true, false},
        {"two", true, true, true, true, false},      {"three", true, true, true, false, false},
        {"Update_0", true, true, false, true, false}, {"5", false, false, false, false, false},
        {"3", true, false, false, false, false},     {"EDTA", false, false, false, false, true},
    };
    for (const TCase& c : cases) {
        // Each case gets a new frame, so no enabled state is carried over from the case before.
        TCodeListFrame f;
        // The cast is needed because isdigit is undefined for negative char values. "0" is taken
        // as a category number, "Update_0" as a caption.
        const bool category = std::isdigit(static_cast<unsigned char>(c.Node[0]));
        f.Focus(category ? f.Frame->CategoryNode(c.Node[0] - '0') : f.Node(c.Node));
        EXPECT_EQ(f.Frame->acAddSQL->isEnabled(), c.Add) << c.Node;
        EXPECT_EQ(f.Frame->acDelSQL->isEnabled(), c.Del) << c.Node;
        EXPECT_EQ(f.Frame->acMoveSqlUp->isEnabled(), c.Up) << c.Node;
        EXPECT_EQ(f.Frame->acMoveSqlDn->isEnabled(), c.Down) << c.Node;
        EXPECT_EQ(f.Frame->acDelCodeItem->isEnabled(), c.DelCode) << c.Node;
    }
}

TEST(FormDesignerCodeListBar, AddingPutsTheNewItemBesideTheFocusedOneAndOpensIt) {
    TCodeListFrame f;
    f.Focus(f.Node("two"));
    f.Frame->acAddSQL->trigger();
    EXPECT_EQ(f.Buffer().SelectCount(), 4);
    // With "two" focused the new item still lands at the end of the category. Its number is the
    // count before adding, so three SELECTs give SELECT_3 and, below, two UPDATEs give Update_2.
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(0)), (std::vector<std::string>{"one", "two", "three", "SELECT_3"}));
    EXPECT_EQ(f.Frame->CurrentCodeNode(), f.Node("SELECT_3"));
    EXPECT_EQ(f.Frame->Caption().back(), '*');
    EXPECT_EQ(f.SelectNames().back(), "SELECT_3");  // stored as its node shows it
    f.Focus(f.Frame->CategoryNode(1));
    f.Frame->acAddSQL->trigger();
    EXPECT_EQ(f.Buffer().UpdateCount(), 3);
    EXPECT_EQ(f.Frame->CurrentCodeNode(), f.Node("Update_2"));
    // Two simple items there: the first PASS item is the third script.
    f.Focus(f.Frame->CategoryNode(3));
    f.Frame->acAddSQL->trigger();
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(3)), std::vector<std::string>{"Script 3"});
    EXPECT_EQ(f.Frame->CurrentCodeNode(), f.Node("Script 3"));
}

TEST(FormDesignerCodeListBar, ASimpleItemIsAddedForOneSelectedCalculableControlOnly) {
    struct TCase {
        std::vector<const char*> Selected;
        bool Enabled;
        int Scripts;
    };
    // The form starts with two scripts, so 3 means one was added. edtB is the only selection that
    // gets one: edtA has its script already and btnGo is a button. With two controls selected the
    // action is enabled, yet nothing is added.
    const TCase cases[] = {{{"edtB"}, true, 3}, {{"edtA"}, false, 2}, {{"btnGo"}, false, 2}, {{"edtA", "edtB"}, true, 2}};
    for (const TCase& c : cases) {
        TCodeListFrame f;
        // The second argument is true for the first control only, so that the later ones join the
        // selection.
        for (size_t i = 0; i < c.Selected.size(); ++i) f.Frame->Designer()->Select(f.Find(c.Selected[i]), i == 0);
        f.Focus(f.Frame->CategoryNode(4));
        EXPECT_EQ(f.Frame->acAddSQL->isEnabled(), c.Enabled) << c.Selected.front();
        // Calls the method itself, since triggering a disabled QAction does nothing and the
        // refused cases would prove nothing about the method.
        f.Frame->AddCodeListItem();
        EXPECT_EQ(f.Buffer().ScriptCount(), c.Scripts) << c.Selected.front();
        if (c.Scripts == 3) EXPECT_EQ(f.Frame->CurrentCodeNode(), f.Node("EDTB"));
    }
}

TEST(FormDesignerCodeListBar, MovingKeepsTheTreeAndTheStoredOrderTheSame) {
    TCodeListFrame f;
    f.Focus(f.Node("one"));
    f.Frame->acMoveSqlDn->trigger();
    // Moving "one" down swaps it with "two" in the buffer, and the tree has to show the same order
    // with the focus still on the moved item.
    EXPECT_EQ(f.SelectNames(), (std::vector<std::string>{"two", "one", "three"}));
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(0)), f.SelectNames());
    EXPECT_EQ(f.Codes().FocusedNode(), f.Node("one"));
    EXPECT_TRUE(f.Frame->IsModified());
    f.Focus(f.Node("Update_1"));
    f.Frame->acMoveSqlUp->trigger();
    // UPDATE captions follow the position, so after the move they read Update_0 and Update_1 as
    // before. Only the text shows that the second statement is now first, and the focus has gone
    // with it to Update_0.
    EXPECT_EQ(f.Buffer().Updates(0)->GetText(), "update B set X = 2");
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(1)), (std::vector<std::string>{"Update_0", "Update_1"}));
    EXPECT_EQ(f.Codes().FocusedNode(), f.Node("Update_0"));
    TUserFormTemplate saved;
    // Reads the saved form back, to show that the new order reaches the stored XML and not just
    // the buffer in memory.
    saved.LoadFromStream(f.Frame->SaveTemplate());
    std::vector<std::string> stored;
    for (XmlNode select : saved.Root().children("SELECT_SQL")) stored.push_back(select.attr("name"));
    EXPECT_EQ(stored, (std::vector<std::string>{"two", "one", "three"}));
}

TEST(FormDesignerCodeListBar, DeletingAnSqlItemAndAScriptItem) {
    TCodeListFrame f;
    f.Focus(f.Node("two"));
    f.Frame->acDelSQL->trigger();
    EXPECT_EQ(f.SelectNames(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(f.Node("two"), nullptr);
    // The deleted item was the open one, so no code node may stay current; a node kept here would
    // point at a removed item.
    EXPECT_EQ(f.Frame->CurrentCodeNode(), nullptr);
    EXPECT_TRUE(f.Frame->IsModified());
    f.Focus(f.Node("Update_0"));
    f.Frame->acDelSQL->trigger();
    // The remaining UPDATE moves up to position 0 and takes that caption, so the statement's text
    // is compared as well.
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(1)), std::vector<std::string>{"Update_0"});
    EXPECT_EQ(f.Buffer().Updates(0)->GetText(), "update B set X = 2");
    f.Focus(f.Node("BTNX"));
    f.Frame->acDelCodeItem->trigger();
    EXPECT_EQ(f.Buffer().ScriptCount(), 1);
    EXPECT_EQ(f.Node("BTNX"), nullptr);
    // After a script is deleted the focus falls back to its category, here the one of the SIMPLE
    // items.
    EXPECT_EQ(f.Codes().FocusedNode(), f.Frame->CategoryNode(4));
}

TEST(FormDesignerCodeListBar, UpdateConditionsFromTheMenu) {
    TCodeListFrame f;
    f.Focus(f.Node("Update_0"));
    // The menus are built for the node focused at the time of the call, so they are filled again
    // after the focus moves to Update_1.
    f.Frame->FillConditionMenus();
    const std::string remove = f.Frame->acDelSQL->text().toStdString();
    // No UPDATE stands before Update_0, so this menu holds nothing but the entry that removes a
    // condition. For Update_1 it also offers UPDATE_0.
    EXPECT_EQ(f.MenuTexts(f.Frame->miExistCondUpdSql), std::vector<std::string>{remove});
    EXPECT_EQ(f.MenuTexts(f.Frame->miModCondUpdSql), (std::vector<std::string>{"EDTA", "EDTB", remove}));
    f.MenuItem(f.Frame->miModCondUpdSql, "EDTB")->trigger();
    // A condition on a control is stored in angle brackets and one on an earlier UPDATE in square
    // brackets, as in <EDTB> and [UPDATE_0]. Removing it leaves an empty string.
    EXPECT_EQ(f.Buffer().Updates(0)->FCondition, "<EDTB>");
    // The node is taken by position because its caption now carries the condition and no longer
    // reads just Update_0.
    EXPECT_EQ(f.Codes().Text(f.Frame->CategoryNode(1)->Children[0].get(), -1), "Update_0 <EDTB>");
    f.Focus(f.Node("Update_1"));
    f.Frame->FillConditionMenus();
    EXPECT_EQ(f.MenuTexts(f.Frame->miExistCondUpdSql), (std::vector<std::string>{"UPDATE_0", remove}));
    f.MenuItem(f.Frame->miExistCondUpdSql, "UPDATE_0")->trigger();
    EXPECT_EQ(f.Buffer().Updates(1)->FCondition, "[UPDATE_0]");
    f.MenuItem(f.Frame->miExistCondUpdSql, remove)->trigger();
    EXPECT_EQ(f.Buffer().Updates(1)->FCondition, "");
    EXPECT_TRUE(f.Frame->miXPathCondUpdSql->isVisible());
    f.Focus(f.Node("one"));
    EXPECT_FALSE(f.Frame->miXPathCondUpdSql->isVisible());
}

TEST(FormDesignerCodeListBar, AnXPathConditionIsEditedWithoutItsQuotes) {
    TCodeListFrame f;
    // The condition starts with a quote and has none at its end. The dialog offers it without the
    // quote, and the text accepted there is stored with a quote on both sides.
    f.Buffer().Updates(0)->SetCondition("\"//A/B");
    f.Focus(f.Frame->CategoryNode(1)->Children[0].get());
    std::string offered;
    // Set before the action is triggered, because the input dialog holds control until it is
    // accepted.
    test::OnModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->textValue().toStdString();
        dialog->setTextValue("//C");
        dialog->accept();
    });
    f.Frame->miXPathCondUpdSql->trigger();
    EXPECT_EQ(offered, "//A/B");
    EXPECT_EQ(f.Buffer().Updates(0)->FCondition, "\"//C\"");
    EXPECT_TRUE(f.Frame->IsModified());
}

// A form whose calculations live in the controls' hints.
std::string CodeListHintForm(const std::string& controls) {
    // The parts are left empty, so the form has no script items and the frame starts with
    // FScriptsInTemplate false.
    return StoredFormOf("object Card: TForm\r\n" + controls + "end\r\n", "");
}

// The hint goes in as a finished form literal, with its own quotes and #13#10 line ends, because
// it is pasted unescaped after "Hint = ".
std::string CodeListHintEdit(const char* name, int top, const char* hint) {
    return std::string("  object ") + name + ": TEdit\r\n    Top = " + std::to_string(top) + "\r\n    Hint = " + hint +
           "\r\n  end\r\n";
}

TEST(FormDesignerCodeListBar, NumberingPutsTheScriptsInDependencyOrder) {
    // A names $B, if only in a comment line, so B has to run first. B's own ORDER 5 is replaced:
    // numbering gives B 1 and A 2.
    TCodeListFrame f(CodeListHintForm(CodeListHintEdit("A", 8, "'PascalScript:'#13#10'// uses $B'#13#10'begin end;'") +
                          CodeListHintEdit("B", 40, "'PascalScript:'#13#10'//ORDER 5'#13#10'begin end;'")));
    ASSERT_FALSE(f.Frame->FScriptsInTemplate);
    f.Frame->acSortCalculated->trigger();
    TControlScript* a = nullptr;
    TControlScript* b = nullptr;
    ASSERT_TRUE(f.Buffer().FindControlScript(f.Frame->StoredComponent(f.Find("A")), a));
    ASSERT_TRUE(f.Buffer().FindControlScript(f.Frame->StoredComponent(f.Find("B")), b));
    EXPECT_EQ(b->FOrder, 1);
    EXPECT_EQ(a->FOrder, 2);
    const std::vector<std::string> top = f.Children(f.Codes().RootNode());
    // Scripts from hints stand at the top level of the tree, after the other nodes, and are listed
    // by their new order.
    EXPECT_EQ(std::vector<std::string>(top.end() - 2, top.end()), (std::vector<std::string>{"B", "A"}));
    // In such a form the number lives in the hint text itself, so it has to be written back to the
    // control.
    EXPECT_NE(DesignValueText(f.Find("A"), "Hint").value_or("").find("ORDER 2"), std::string::npos);
    EXPECT_TRUE(f.Frame->IsModified());
}

TEST(FormDesignerCodeListBar, ConvertingHintsGivesTemplateScripts) {
    // One hint of each sort: a Pascal script becomes a PASS item, an expression becomes a SIMPLE
    // item under the upper-case name EDIT2, and a plain text stays a hint.
    TCodeListFrame f(CodeListHintForm(CodeListHintEdit("Edit1", 8, "'PascalScript:'#13#10'begin Result := 1; end;'") +
                          CodeListHintEdit("Edit2", 40, "'$EDIT1 * 2'") + CodeListHintEdit("Edit3", 72, "'Jen n'#225'pov'#283'da'")));
    EXPECT_TRUE(f.Frame->acCnvScripts->isEnabled());
    // Two modal windows follow each other. The handler confirms the list with btnOK and then sets
    // the answer for the next one, whose button is sbThird.
    test::OnModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("clb");
        ASSERT_TRUE(list);
        dialog->findChild<QPushButton*>("btnOK")->click();
        test::ClickOnModal("sbThird");
    });
    f.Frame->acCnvScripts->trigger();
    EXPECT_TRUE(f.Frame->FScriptsInTemplate);
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(3)), std::vector<std::string>{"Edit1"});
    EXPECT_EQ(f.Children(f.Frame->CategoryNode(4)), std::vector<std::string>{"EDIT2"});
    EXPECT_EQ(f.Node("Edit3"), nullptr);  // a plain hint is no code item now
    EXPECT_EQ(DesignValueText(f.Find("Edit3"), "Hint").value_or(""), "Jen nápověda");
    // The expression has moved into the template, so the hint is emptied; otherwise the text would
    // exist in two places.
    EXPECT_EQ(DesignValueText(f.Find("Edit2"), "Hint").value_or(""), "");
    EXPECT_TRUE(f.Frame->IsModified());
    // The form's scripts are now in the template, so there is nothing left to convert.
    EXPECT_FALSE(f.Frame->acCnvScripts->isEnabled());
}

TEST(FormDesignerInspectorRules, ATabSheetWithAnImageGivesItsPageControlTheActionImages) {
    TCodeListFrame f(StoredFormOf("object Card: TForm\r\n  object pc: TPageControl\r\n    Width = 200\r\n    Height = 100\r\n"
                              "    object ts1: TTabSheet\r\n    end\r\n  end\r\nend\r\n",
                              ""));
    f.Frame->Designer()->Select(f.Find("ts1"));
    ASSERT_TRUE(f.Frame->elInspector->SetValue("ImageIndex", "3"));
    // Setting ImageIndex on the sheet also sets Images on the page control that holds it, since
    // the index means nothing without an image list.
    EXPECT_EQ(DesignValueText(f.Find("pc"), "Images").value_or(""), "frmDM.ilActions");
    EXPECT_NE(f.Frame->SaveTemplate().find("Images = frmDM.ilActions"), std::string::npos);
}

TEST(FormDesignerInspectorRules, AnEmptiedHintTakesItsScriptInAFormWithoutScriptItems) {
    TCodeListFrame f(CodeListHintForm(CodeListHintEdit("Edit1", 8, "'$EDIT2 * 2'") + CodeListHintEdit("Edit2", 40, "'x'")));
    f.Frame->Designer()->Select(f.Find("Edit1"));
    // Opens the code item made from the selected control's hint, so that the test can see both the
    // node and the open editor go away.
    f.Frame->acExpression->trigger();
    ASSERT_NE(f.Node("Edit1"), nullptr);
    ASSERT_EQ(f.Frame->CurrentCodeNode(), f.Node("Edit1"));
    f.Frame->Designer()->Select(f.Find("Edit1"));
    // Here the hint is the only place the script is kept. Emptying it in the inspector therefore
    // has to remove the tree node, close the open item and drop the script from the buffer.
    ASSERT_TRUE(f.Frame->elInspector->SetValue("Hint", ""));
    EXPECT_EQ(f.Node("Edit1"), nullptr);
    EXPECT_EQ(f.Frame->CurrentCodeNode(), nullptr);
    TControlScript* script = nullptr;
    EXPECT_FALSE(f.Buffer().FindControlScript(f.Frame->StoredComponent(f.Find("Edit1")), script));
    EXPECT_TRUE(f.Frame->IsModified());
}

}  // namespace
}  // namespace kx
