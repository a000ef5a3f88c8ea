// The scheduled tasks editor offscreen: the condition's variables from a
// filter's columns and a database setup's names, the condition in words,
// the condition menu and what its items write, the user list's editors,
// rows and order, and the nodes dropped on the pickers and the owner.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/admin/security/security_manager3.h"
#include "client/ui/admin/security/security_manager4.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/scheduling/sched_condition.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Flattens each variable to "name=caption", so one comparison covers both fields and the order,
// and a failure prints readably.
std::vector<std::string> Names(const TSchedConditionVariables& variables) {
    std::vector<std::string> out;
    for (const auto& v : variables) out.push_back(v.Name + "=" + v.Caption);
    return out;
}

TEST(SchedTasksCondition, AFiltersColumnsGiveFieldsAndSummariesInTheirOrder) {
    // Fields and summaries are numbered separately. The filter's own text and count come first and
    // use up $FIELD1, so the first property, Telefon, becomes $FIELD2 and Město $FIELD3, while the
    // summaries start at 1. The keys -1 and -2 play no part in the names.
    const std::string filter =
        "<FILTER name=\"f\"><COLUMNS><PROPERTY key=\"-1\">Telefon</PROPERTY><SUMMARY op=\"sum\">Celkem</SUMMARY>"
        "<PROPERTY key=\"-2\">Město</PROPERTY><SUMMARY op=\"count\">Počet</SUMMARY></COLUMNS></FILTER>";
    EXPECT_EQ(Names(SchedFilterVariables(filter, "text", "počet")),
              (std::vector<std::string>{"$FIELD1=text", "$COUNT=počet", "$FIELD2=Telefon", "$SUMMARY1=Celkem",
                                        "$FIELD3=Město", "$SUMMARY2=Počet"}));
    // No filter: its own two only.
    EXPECT_EQ(Names(SchedFilterVariables("not xml", "t", "c")), (std::vector<std::string>{"$FIELD1=t", "$COUNT=c"}));
}

TEST(SchedTasksCondition, ADatabaseSetupGivesEveryNameItUsesOnceSorted) {
    // Names come from the name attributes and from the $ words in the texts. "total" and "$TOTAL"
    // fall together once put in capitals, and "$who" occurs twice but is listed once. In "$who-$
    // and $" the dash ends the name, and a dollar with nothing after it gives none.
    const std::string script =
        "<DBSETUP><SELECT name=\"total\"><![CDATA[select count(*) from OBJECTS where NAME = '$who']]></SELECT>"
        "<EXPRESSION name=\"Ratio_2\">$TOTAL / 2</EXPRESSION><SQL>$who-$ and $</SQL></DBSETUP>";
    EXPECT_EQ(Names(SchedDBSetupVariables(script)),
              (std::vector<std::string>{"$RATIO_2=RATIO_2", "$TOTAL=TOTAL", "$WHO=WHO"}));
    EXPECT_TRUE(SchedDBSetupVariables("").empty());
}

TEST(SchedTasksCondition, TheConditionInWordsTakesTheCaptionsAndTheLanguagesAndOr) {
    // $FIELD1 is the beginning of $FIELD12, so names have to be replaced whole. A plain text
    // replacement would turn $FIELD12 into "text2".
    const TSchedConditionVariables variables = {
        {"$FIELD1", "text"}, {"$COUNT", "počet"}, {"$FIELD2", "Telefon"}, {"$FIELD12", "Dvanáctý"}};
    struct TCase {
        std::string Condition, Described;
    };
    // "OR" is translated in capitals too, but only as a separate word: in "0and$FIELD2" the "and"
    // is stuck to the digit and stays, although the variables on both sides are still replaced. An
    // empty condition gives the word for always.
    const TCase cases[] = {
        {"", "vždy"},
        {"$COUNT > 0 and $FIELD2 = '1'", "počet > 0 a Telefon = '1'"},
        {"$FIELD12 <> 0 OR $FIELD1 = ''", "Dvanáctý <> 0 nebo text = ''"},
        {"$COUNT>0and$FIELD2", "počet>0andTelefon"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SchedDescribeCondition(c.Condition, variables, "a", "nebo", "vždy"), c.Described) << c.Condition;
}

TEST(SchedTasksCondition, AFunctionPutsTheCaretInsideOrWrapsTheSelection) {
    // Caret is the expected position in the resulting text, counted from 0 in front of the first
    // character.
    struct TCase {
        std::string Caption, Selection, Text;
        int Caret;
    };
    // Without a selection the caret goes right behind the opening parenthesis, 4 in "max(;)". A
    // selection is put before the closing parenthesis and the caret behind everything, 12 in
    // "max(;$COUNT)". Text without parentheses is inserted as it is, with the caret at its end,
    // 13.
    const TCase cases[] = {
        {"max(;)", "", "max(;)", 4},
        {"max(;)", "$COUNT", "max(;$COUNT)", 12},
        {"abs()", "x", "abs(x)", 6},
        {"'' in ',,...'", "", "'' in ',,...'", 13},
    };
    for (const TCase& c : cases) {
        const TSchedInsertion put = SchedFunctionInsertion(c.Caption, c.Selection);
        EXPECT_EQ(put.Text, c.Text) << c.Caption;
        EXPECT_EQ(put.Caret, c.Caret) << c.Caption;
    }
    // The operators are ASCII for the evaluator.
    for (const std::string& op : SchedConditionOperators())
        for (unsigned char ch : op) EXPECT_LT(ch, 0x80) << op;
}

TEST(SchedTasksCondition, PickersTakeTheirOwnListsDrops) {
    EXPECT_EQ(SchedPickerKindsOfTag(112), TemplateKindBit(tkFilter));
    EXPECT_EQ(SchedPickerKindsOfTag(119), TemplateKindBit(tkDBSetup));
    EXPECT_EQ(SchedPickerKindsOfTag(114), TemplateKindBit(tkReport));
    // A tag that belongs to no template list gives an empty set of kinds, which is how a picker
    // tells that a drop is not for it.
    EXPECT_EQ(SchedPickerKindsOfTag(107), 0);
}

// Builds the window without a server and replaces its boxes with lists and a prepared answer, so
// no test stops at a dialog. The answer is read at the time of each question, so a test can change
// its mind between two calls.
class SchedTasksWindowOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmSchedTasks>();
        window->ShowMessage = [this](int, const std::string& text, const std::string&) { boxes.push_back(text); };
        window->AskYesNo = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        // Each test starts from a new task, so the controls have something to edit.
        window->NewTask();
    }
    // Searches the menu and its submenus depth first and gives the first action whose text matches
    // exactly, blanks included, so " and " is not found as "and". The title of a submenu can match
    // as well. Gives null when nothing does.
    QAction* Item(QMenu& menu, const QString& text) {
        for (QAction* a : menu.actions()) {
            if (a->text() == text) return a;
            if (a->menu())
                if (QAction* inner = Item(*a->menu(), text)) return inner;
        }
        return nullptr;
    }

    std::unique_ptr<TfrmSchedTasks> window;
    std::vector<std::string> boxes, questions;
    bool answer = true;
};

TEST_F(SchedTasksWindowOffscreen, TheConditionMenuOffersAllInTheConditionAndTheVariablesInTheText) {
    window->Variables = {{"$FIELD1", "text"}, {"$COUNT", "počet"}, {"$FIELD2", "Telefon"}};
    // The menu is handed over to the caller, so it is held in a unique_ptr and freed with its
    // submenus.
    std::unique_ptr<QMenu> all(window->BuildConditionMenu(true, window->edCondition));
    // Stops the test before the fixed positions below are read from a menu that is too short.
    ASSERT_GE(all->actions().size(), 4);
    // The variables head the menu in their own order and under their captions; the separator after
    // the third closes them off from the operators and functions.
    EXPECT_EQ(all->actions()[2]->text(), "Telefon");
    EXPECT_TRUE(all->actions()[3]->isSeparator());
    for (const char* text : {" and ", "<=", "if(;;)", "radtodeg()", "pi"}) EXPECT_NE(Item(*all, text), nullptr) << text;
    std::unique_ptr<QMenu> variables(window->BuildConditionMenu(false, window->mMsgText));
    // Exactly the three variables, so neither a separator nor a function slips into the menu of
    // the message text.
    EXPECT_EQ(variables->actions().size(), 3);
    EXPECT_EQ(Item(*variables, "pi"), nullptr);

    // A variable writes its name; a function wraps the selection; the words follow.
    window->edCondition->setText("0");
    // The "0" is selected so that the insertion has something to replace; if it were merely added,
    // the text would be "0$COUNT" or "$COUNT0".
    window->edCondition->selectAll();
    Item(*all, "počet")->trigger();
    EXPECT_EQ(window->edCondition->text(), "$COUNT");
    window->edCondition->selectAll();
    Item(*all, "abs()")->trigger();
    EXPECT_EQ(window->edCondition->text(), "abs($COUNT)");
    // Drops any selection and puts the caret at the end, so the next two items are appended in
    // turn instead of replacing what is there.
    window->edCondition->end(false);
    Item(*all, " and ")->trigger();
    Item(*all, "Telefon")->trigger();
    EXPECT_EQ(window->edCondition->text(), "abs($COUNT) and $FIELD2");
    // The description follows each insertion without a further call, and its "and" comes from the
    // current language rather than from a fixed word.
    EXPECT_EQ(window->lbCondDescr->text().toStdString(), "abs(počet) " + LangConst("FLO_AND") + " Telefon");
    EXPECT_TRUE(window->Modified());
    // Without a selection the caret stands inside the parentheses.
    window->edCondition->clear();
    Item(*all, "max(;)")->trigger();
    EXPECT_EQ(window->edCondition->cursorPosition(), 4);

    window->mMsgText->setPlainText("Počet: ");
    // Setting the text puts the caret at its start, so it has to be moved, or the name would land
    // in front of "Počet: ".
    window->mMsgText->moveCursor(QTextCursor::End);
    Item(*variables, "počet")->trigger();
    EXPECT_EQ(window->mMsgText->toPlainText(), "Počet: $COUNT");
}

TEST_F(SchedTasksWindowOffscreen, ChangingTheActionDropsTheVariables) {
    window->Variables = {{"$FIELD1", "text"}};
    // The enum value is used as the index, so the entries of the box have to stand in the order of
    // the enum. The variables described the former action's filter and would be wrong for the new
    // action.
    window->cbExecKind->setCurrentIndex(sekDBSetup);
    EXPECT_TRUE(window->Variables.empty());
}

TEST_F(SchedTasksWindowOffscreen, TheUserListEditsNamesFromTheUsersAndKeepsThemInOrder) {
    window->Users = {{"ADAM", "Adam A", "a@x.cz"}, {"EVA", "Eva E", "e@x.cz"}};
    window->InsertUserRow();
    ASSERT_EQ(window->vstFwdList->rowCount(), 1);
    // Beside its text, the first cell keeps a number under the user role, and a fresh row starts
    // with 1.
    EXPECT_EQ(window->vstFwdList->item(0, 0)->data(Qt::UserRole).toInt(), 1);
    // The user column's editor drops the loaded names down.
    QStyleOptionViewItem option;
    const QModelIndex cell = window->vstFwdList->model()->index(0, 0);
    // The editor is made through the delegate directly, as the table does when a cell is opened,
    // so the test needs no mouse or keyboard. The test owns it and frees it.
    std::unique_ptr<QWidget> editor(
        window->vstFwdList->itemDelegateForColumn(0)->createEditor(window->vstFwdList->viewport(), option, cell));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "EVA");
    // Setting a name moves its row to its sorted place, so items are fetched anew by row each
    // time. EVA is alone at 0; ADAM is typed into the fresh row 1 and moves above her; CYRIL is
    // typed into row 2 and ends between them.
    window->vstFwdList->item(0, 0)->setText("EVA");
    window->InsertUserRow();
    window->vstFwdList->item(1, 0)->setText("ADAM");
    window->InsertUserRow();
    window->vstFwdList->item(2, 0)->setText("CYRIL");
    std::vector<QString> order;
    for (int row = 0; row < 3; ++row) order.push_back(window->vstFwdList->item(row, 0)->text());
    EXPECT_EQ(order, (std::vector<QString>{"ADAM", "CYRIL", "EVA"}));

    // Two rows go after the question, and the row after them has the focus.
    window->vstFwdList->clearSelection();
    window->vstFwdList->selectRow(0);
    // In this mode selecting a second row adds to the selection instead of replacing it, so rows 0
    // and 1 are both selected.
    window->vstFwdList->setSelectionMode(QAbstractItemView::MultiSelection);
    window->vstFwdList->selectRow(1);
    // Refused first: the question is asked, but all three rows stay, and the selection is still
    // there for the second try.
    answer = false;
    window->DeleteUserRows();
    EXPECT_EQ(window->vstFwdList->rowCount(), 3);
    ASSERT_EQ(questions.size(), 1u);
    answer = true;
    window->DeleteUserRows();
    ASSERT_EQ(window->vstFwdList->rowCount(), 1);
    // ADAM and CYRIL are gone, so EVA has moved up from row 2 to row 0 and is the current one.
    EXPECT_EQ(window->vstFwdList->currentRow(), 0);
    // One row goes without a question.
    window->vstFwdList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    window->vstFwdList->selectRow(0);
    window->DeleteUserRows();
    EXPECT_EQ(window->vstFwdList->rowCount(), 0);
    // The count is still the two from the pair of rows, one refused and one accepted, so deleting
    // a single row has asked nothing.
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(SchedTasksWindowOffscreen, TheSampleSelectIsAppendedWhenTheUserSaysSo) {
    // There is already a statement in the box, and refusing must leave it exactly as it was.
    window->mFwdSQL->setPlainText("select 1 from RDB$DATABASE");
    answer = false;
    window->InsertSampleSql();
    EXPECT_EQ(window->mFwdSQL->toPlainText(), "select 1 from RDB$DATABASE");
    answer = true;
    window->InsertSampleSql();
    // The sample starts on a line of its own with an SQL comment, so it does not run into the
    // statement before it.
    EXPECT_TRUE(window->mFwdSQL->toPlainText().startsWith("select 1 from RDB$DATABASE\n--"));
    EXPECT_EQ(questions.back(), "Vložit vzorový SQL?");
}

TEST_F(SchedTasksWindowOffscreen, ADroppedNodeOpensItsPickerAndAUserBecomesTheOwner) {
    std::vector<int> asked;
    // Stands in for the template picker: notes which kinds it was asked for and fills in a choice,
    // as if the user had confirmed it.
    window->ChooseTemplate = [&asked](int kinds, TTemplateStorage& storage, TTemplateHeader& header) {
        asked.push_back(kinds);
        storage.Location = "vse";
        header.Cathegory = "Obchod";
        header.Name = "Vše";
        return true;
    };
    // The numbers are the tags of the source lists. 112 and 114 stand for the filter and report
    // lists, as the test of the picker kinds shows; 108 is used here for users and 107 for plain
    // objects.
    TRecordsMimeData filters(112), reports(114), users(108), objects(107);
    EXPECT_FALSE(window->TakeDrop(window->edFilter, &reports, nullptr, true));
    EXPECT_FALSE(window->TakeDrop(window->edReport, &objects, nullptr, true));
    // A refused drop must not open the picker first and decide afterwards.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(window->TakeDrop(window->edFilter, &filters, nullptr, true));
    EXPECT_EQ(asked, std::vector<int>{TemplateKindBit(tkFilter)});
    // The field shows category and name joined by a backslash, while the location, which
    // identifies the template, goes into the label.
    EXPECT_EQ(window->edFilter->text(), "Obchod\\Vše");
    EXPECT_EQ(window->lbFilterLocation->text(), "vse");
    // The last argument tells a real drop from the question during dragging whether it would be
    // taken. Here it is false, so the answer is yes, but the picker stays closed.
    EXPECT_TRUE(window->TakeDrop(window->edReport, &reports, nullptr, false));
    EXPECT_EQ(asked.size(), 1u);  // only asked whether it is taken

    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"KAREL"}));
    tree.setCurrentItem(tree.topLevelItem(0));
    // The dragged data only points to the tree; the name is read from the tree's current item, so
    // the tree must still exist when the drop is taken.
    users.SourceList = &tree;
    window->edSecurity->setEnabled(true);
    EXPECT_FALSE(window->TakeDrop(window->edSecurity, &objects, nullptr, true));
    EXPECT_TRUE(window->TakeDrop(window->edSecurity, &users, nullptr, true));
    EXPECT_EQ(window->edSecurity->text(), "KAREL");
}

TEST_F(SchedTasksWindowOffscreen, ATemplateDraggedFromAFiltersTreeOpensTheFilterPicker) {
    std::vector<int> asked;
    window->ChooseTemplate = [&asked](int kinds, TTemplateStorage&, TTemplateHeader&) {
        asked.push_back(kinds);
        // The picker is cancelled here, and yet the drop below counts as taken: what matters is
        // that it was meant for this field, not what the user chose.
        return false;
    };
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkFilter);
    TfrmTemplTree tree(nullptr, settings, nullptr);
    // The tag marks this tree as a filter list, the same number that the picker kinds are derived
    // from.
    tree.vstTemplates->setProperty("Tag", 112);
    TTemplateItem item;
    item.Header.Name = "Dlužníci";
    item.Header.Cathegory = "Obchod";
    item.Storage.Location = "dluznici";
    // The node returned is the template itself; its parent is the folder made for the category
    // "Obchod", which the next check uses.
    const PVirtualNode node = tree.Nodes.AddTemplate(item);
    ASSERT_TRUE(tree.vstTemplates->OnCreateDragData);
    // A folder starts no drag.
    tree.vstTemplates->SetFocusedNode(node->Parent);
    EXPECT_EQ(tree.vstTemplates->OnCreateDragData(), nullptr);
    tree.vstTemplates->SetFocusedNode(node);
    std::unique_ptr<QMimeData> data(tree.vstTemplates->OnCreateDragData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Dlužníci");
    EXPECT_FALSE(window->TakeDrop(window->edReport, data.get(), tree.vstTemplates, true));
    EXPECT_TRUE(window->TakeDrop(window->edFilter, data.get(), tree.vstTemplates, true));
    // One entry only, so the refused drop on the report field has not opened the picker.
    EXPECT_EQ(asked, std::vector<int>{TemplateKindBit(tkFilter)});
}

TEST_F(SchedTasksWindowOffscreen, TheSecurityManagersUsersAndGroupsBecomeTheOwner) {
    window->edSecurity->setEnabled(true);
    TfrmSecurityMng security3;
    TfrmSecurityMng4 security4;
    struct TCase {
        QTreeWidget* List;
        QString Name;
    };
    // Users of both managers and groups of one are tried, so that no single list is wired in by
    // mistake.
    for (const TCase& c : {TCase{security3.vstUsers, "KAREL"}, TCase{security3.vstGroups, "Sklad"},
                           TCase{security4.vstUsers, "EVA"}}) {
        c.List->addTopLevelItem(new QTreeWidgetItem(QStringList{c.Name}));
        c.List->setCurrentItem(c.List->topLevelItem(0));
        // These data carry neither a tag nor a source list, so the window can tell what is dropped
        // only from the widget the drag came from. That widget is the list's viewport, not the
        // list itself.
        QMimeData plain;  // what a QTreeWidget's own drag carries
        EXPECT_TRUE(window->TakeDrop(window->edSecurity, &plain, c.List->viewport(), true)) << c.Name.toStdString();
        // The owner is overwritten by each case, so the check also shows that the current item of
        // the right list was read.
        EXPECT_EQ(window->edSecurity->text(), c.Name);
    }
    // Other lists of the manager are no owners.
    QMimeData plain;
    EXPECT_FALSE(window->TakeDrop(window->edSecurity, &plain, security3.vstGUsers, true));
}

}  // namespace
}  // namespace kx
