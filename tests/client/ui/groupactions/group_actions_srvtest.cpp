// The group actions wizard on a connection to the real KxSrv4: its pages
// and buttons, and the object actions as the server applies them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "client/core/net/prc_response.h"
#include "client/ui/admin/classes/source_language.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/objects/objects_server.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/xml/xml_utils.h"
#include "support/qt/modal_driver.h"
#include "group_actions_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives the wizard through its own widgets against a running server and checks three things: the
// page and buttons shown, the command and XML sent, and the rows the database holds afterwards. A
// test opens the wizard on an action, fills in its page, clicks Next to the confirmation and Next
// again to send, then waits in Finished for the server's answer before it reads the tables. The
// fixture's objects, set, sent, streams and boxes are shared between wizards opened in the same
// test, so a second pass clears what it will compare.
class GroupActionsServer : public test::GroupActionsServerFixture {};

TEST_P(GroupActionsServer, TheFirstPageChoosesAndTheButtonsFollowThePage) {
    auto w = Open(gaNone);
    ASSERT_EQ(w->Connection, &rec);
    EXPECT_EQ(w->CurrentPage(), gpFirst);
    EXPECT_EQ(w->vstAction->topLevelItemCount(), 13);
    EXPECT_EQ(w->btnBack->text(), w->actCancel->text());
    EXPECT_FALSE(w->btnNext->isEnabled());
    // Making a row current is enough to choose the action: its check mark in column 1 follows and
    // Next becomes available.
    w->vstAction->setCurrentItem(w->vstAction->topLevelItem(0));
    EXPECT_EQ(w->vstAction->topLevelItem(0)->checkState(1), Qt::Checked);
    EXPECT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    // The action constants double as page numbers, so the rename page is compared with gaRename
    // itself.
    EXPECT_EQ(w->CurrentPage(), gaRename);
    EXPECT_EQ(w->btnBack->text(), w->actBack->text());
    EXPECT_FALSE(w->btnNext->isEnabled());  // no name, no counter
    w->txtRename->setText("X");
    EXPECT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    EXPECT_EQ(w->CurrentPage(), gpConfirm);
    EXPECT_EQ(w->btnNext->text(), w->actProced->text());
    EXPECT_TRUE(w->btnNext->isEnabled());
    EXPECT_FALSE(w->chkDeleteConfirm->isVisible());
    // Back retraces the pages one at a time. The rename page was reached from the first page here,
    // so a second Back returns there.
    w->btnBack->click();
    EXPECT_EQ(w->CurrentPage(), gaRename);
    w->btnBack->click();
    EXPECT_EQ(w->CurrentPage(), gpFirst);
    EXPECT_NE(w->lblTitle->text().indexOf(" (3 záznamů)"), -1);
    EXPECT_TRUE(w->windowTitle().endsWith("3"));
}

TEST_P(GroupActionsServer, AUserOfLevelZeroCannotAttachIt) {
    // The fixture logs in with level 1. With 0 the wizard drops the connection it is given and
    // Connection stays null.
    session->DbInfo.SecurityLevel = 0;
    TfrmGroupActions w;
    w.SetConnection(&rec);
    EXPECT_EQ(w.Connection, nullptr);
}

TEST_P(GroupActionsServer, APresetActionOffersCancelOnItsPage) {
    auto w = Open(gaObjectNote);
    EXPECT_EQ(w->CurrentPage(), gaObjectNote);
    // Opened directly on its action, the wizard has no earlier page to return to, so the button
    // that reads Back elsewhere cancels here.
    EXPECT_EQ(w->btnBack->text(), w->actCancel->text());
}

TEST_P(GroupActionsServer, DeleteWaitsForTheBoxAndShowsTheDeletedObjectsGhosted) {
    auto w = Open(gaDeleteObjects);
    EXPECT_EQ(w->CurrentPage(), gpConfirm);
    EXPECT_EQ(w->btnBack->text(), w->actCancel->text());
    EXPECT_TRUE(w->chkDeleteConfirm->isVisible());
    EXPECT_FALSE(w->btnNext->isEnabled());
    // A click on a disabled button does nothing in Qt, so no command may have been recorded yet.
    w->btnNext->click();
    EXPECT_TRUE(sent.empty());
    w->chkDeleteConfirm->setChecked(true);
    ASSERT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    EXPECT_EQ(w->CurrentPage(), gpProgress);
    EXPECT_EQ(w->btnBack->text(), w->actCancel->text());  // started as delete
    // An entry is the command, a space and its parameters. Delete has no parameters, which leaves
    // the trailing space.
    ASSERT_EQ(sent, std::vector<std::string>{"deleteobjects "});
    // The answer comes over the connection, so the results are read after waiting. The recorded
    // boxes are printed to show any error the wizard reported.
    ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
    ASSERT_EQ(w->vstResults->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w->vstResults->topLevelItem(i)->data(0, Qt::UserRole).toInt(), 1);
    // The records passed in are updated as well as the database: the caller's own objects now
    // carry the deleted state.
    EXPECT_EQ(objects[1].StateFlag, 1);
    EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_OBJECTSDELETED"));
    EXPECT_EQ(w->btnNext->text(), w->actClose->text());
    EXPECT_TRUE(w->btnNext->isEnabled());
    EXPECT_EQ(IsqlValues("SELECT STATE_FLAG FROM OBJECTS WHERE OBJECT_ID IN (10, 11, 13)"),
              (std::vector<std::string>{"1", "1", "1"}));
}

TEST_P(GroupActionsServer, RenameWithACounterNumbersTheObjects) {
    // One row per kind of input: what is typed, whether the counter is on, the parameters expected
    // in the command and the target shown on the confirmation.
    struct Case {
        const char* name;
        bool counter;
        const char* params;
        const char* target;
    };
    // The parameters are comma text: an item with a space is quoted whole, name included, and an
    // empty name is left out, so the second case sends Counter=5 alone. The confirmation shows a
    // bare # for it.
    const Case cases[] = {{"Obj #", true, "\"Name=Obj #\",Counter=5", "\"Obj #\""},
                          {"", true, "Counter=5", "\"#\""},
                          {"Nový", false, "Name=Nový", "\"Nový\""}};
    for (const Case& c : cases) {
        // Both lists keep growing across the cases, and the checks below look at index 0, so they
        // are emptied first.
        sent.clear();
        streams.clear();
        auto w = Open(gaRename);
        w->txtRename->setText(QString::fromUtf8(c.name));
        w->chkRenameAutoInc->setChecked(c.counter);
        // Set in all three cases. With the counter off the value stays out of the parameters, as
        // the last case shows.
        w->speRenameCounter->setValue(5);
        w->btnNext->click();
        ASSERT_EQ(w->CurrentPage(), gpConfirm) << c.name;
        EXPECT_EQ(w->lblTarget->text().toStdString(), c.target);
        w->btnNext->click();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], std::string("RenameObjects ") + c.params);
        EXPECT_TRUE(WellFormed(streams[0]));
        const XmlDocument doc = LoadXMLDocumentFromStream(streams[0]);
        ASSERT_EQ(doc.root().name(), "OBJECTS");
        const auto rows = doc.root().children("R");
        ASSERT_EQ(rows.size(), 3u);
        // Row 1 is Beta with id 11: the document lists the objects in the order of the set.
        EXPECT_EQ(SelectNodeText(rows[1], "OBJECT_ID"), "11");
        EXPECT_EQ(SelectNodeText(rows[1], "SOL_ID"), "1");
        EXPECT_EQ(rows[1].child("OBJECT_ID").attr("type"), "integer");
        ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
        EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_OBJECTSRENAMED"));
        // The answer names the objects as stored now: the records take the new names.
        const std::vector<std::string> names = Names();
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(objects[1].Name, names[1]);
        EXPECT_EQ(objects[1].ClassKey, (TRPL_KEY{1, 2}));
        if (std::string(c.name) == "Obj #") {
            // Each # gives way to the counter, which starts at 5 and grows by one per object: Obj
            // 5, Obj 6, Obj 7.
            EXPECT_EQ(names, (std::vector<std::string>{"Obj 5", "Obj 6", "Obj 7"}));
        } else if (std::string(c.name) == "Nový") {
            EXPECT_EQ(names, (std::vector<std::string>{"Nový", "Nový", "Nový"}));
        } else {
            // With no name the number alone becomes the name.
            EXPECT_EQ(names, (std::vector<std::string>{"5", "6", "7"}));
        }
    }
}

TEST_P(GroupActionsServer, TheNoteIsStoredAndClearingItStoresNull) {
    auto w = Open(gaObjectNote);
    EXPECT_FALSE(w->btnNext->isEnabled());
    // A comma, quotes and accented letters in one text, which must reach the confirmation
    // unchanged.
    w->mObjNote->setPlainText("Poznámka, \"jedna\"");
    w->btnNext->click();
    EXPECT_EQ(w->lblTarget->text(), "Poznámka, \"jedna\"");
    w->btnNext->click();
    ASSERT_EQ(sent, std::vector<std::string>{"updateObjects "});
    ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_OBJECTSNOTECHANGED"));
    EXPECT_EQ(IsqlValue("SELECT COUNT(*) FROM OBJECTS WHERE OBJECT_ID IN (10, 11, 13) AND NOTE IS NOT NULL"), "3");

    // The second wizard works on the notes stored by the first, so the count falling from 3 to 0
    // proves that they were cleared.
    sent.clear();
    streams.clear();
    auto w2 = Open(gaObjectNote);
    w2->chObjNoteClear->setChecked(true);
    // Ticking the clear box locks the text, and Next then works without any note typed.
    EXPECT_FALSE(w2->mObjNote->isEnabled());
    w2->btnNext->click();
    EXPECT_EQ(w2->lblTarget->text(), "[prázdná]");
    w2->btnNext->click();
    const XmlDocument doc = LoadXMLDocumentFromStream(streams.at(0));
    // A cleared note is sent as a field marked null and not as empty text, which is what the IS
    // NOT NULL count below relies on.
    for (const XmlNode& row : doc.root().children("R")) EXPECT_TRUE(IsFieldNull(row.child("NOTE")));
    ASSERT_TRUE(Finished(*w2)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(IsqlValue("SELECT COUNT(*) FROM OBJECTS WHERE OBJECT_ID IN (10, 11, 13) AND NOTE IS NOT NULL"), "0");
}

TEST_P(GroupActionsServer, MoveWaitsForItsTargetAndPutsTheObjectsUnderIt) {
    // Alfa is left out of the set because it is the target the other two are moved under.
    MakeObjects({{11, "Beta"}, {13, "Gama"}});
    auto w = Open(gaNone);
    // Replaces the modal object chooser: it fills in the target and returns true as if the user
    // had picked it.
    w->PickObject = [](QPoint, TObjectData& d) {
        d.Key = {1, 10};
        d.Name = "Alfa";
        return true;
    };
    w->SelectAction(gaMove);
    EXPECT_EQ(w->CurrentPage(), gaMove);
    EXPECT_FALSE(w->btnNext->isEnabled());
    // isVisibleTo asks whether the label would show if the wizard did, so the answer does not
    // depend on the window itself.
    EXPECT_TRUE(w->lblMoveWarning->isVisibleTo(w.get()));
    w->MoveTarget.Button->click();
    EXPECT_TRUE(w->btnNext->isEnabled());
    EXPECT_FALSE(w->lblMoveWarning->isVisibleTo(w.get()));
    w->btnNext->click();
    EXPECT_EQ(w->lblTarget->text(), "Alfa");
    w->btnNext->click();
    ASSERT_EQ(sent, std::vector<std::string>{"moveObjects "});
    ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_OBJECTSMOVED"));
    EXPECT_EQ(IsqlValues("SELECT PARENT_ID FROM OBJECT_TREE WHERE OBJECT_ID IN (11, 13)"),
              (std::vector<std::string>{"10", "10"}));
}

TEST_P(GroupActionsServer, ASetOfOneClassShowsItsClassTwoClassesOpenEmpty) {
    auto w = Open(gaChangeClass);
    // All three objects share class 2, so the wizard asks the server for its details and turns to
    // the page once the answer is in.
    ASSERT_EQ(sent, std::vector<std::string>{"GetClassDetail ClassDB=1,ClassID=2"});
    ASSERT_TRUE(WaitUntil([&] { return w->CurrentPage() == gaChangeClass; })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->ClassField.Text->text(), "Employee");
    // The class shown is the one the objects already have, so there is nothing to change until
    // another is picked.
    EXPECT_FALSE(w->btnNext->isEnabled());
    // Picking the parent class changes the objects' class.
    w->PickClass = [](QPoint, TClassData& d) {
        // Only the key is given. The name Person checked below comes with the details the server
        // returns for class 1.
        d.Key = {1, 1};
        return true;
    };
    w->ClassField.Button->click();
    ASSERT_TRUE(WaitUntil([&] { return w->CurrentPage() == gaChangeClass; }));
    EXPECT_EQ(w->ClassField.Text->text(), "Person");
    ASSERT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    w->btnNext->click();
    ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(IsqlValues("SELECT CLASS_ID FROM OBJECTS WHERE OBJECT_ID IN (10, 11, 13)"),
              (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(objects[0].ClassKey.ID, 1);

    // The first run left all the objects in class 1. Putting one back to 2 in memory mixes the
    // set, so no class is requested and the field opens empty.
    objects[1].ClassKey = {1, 2};
    sent.clear();
    auto w2 = Open(gaChangeClass);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(w2->CurrentPage(), gaChangeClass);
    EXPECT_TRUE(w2->ClassField.Text->text().isEmpty());
}

TEST_P(GroupActionsServer, CopyPutsTheCopiesUnderTheTarget) {
    // New ids beyond the seeded ones.
    Isql({"ALTER SEQUENCE RPL_OBJECTS_ID RESTART WITH 1000"});
    // The target Alfa is again kept out of the set.
    MakeObjects({{11, "Beta"}, {13, "Gama"}});
    auto w = Open(gaCopy);
    w->PickObject = [](QPoint, TObjectData& d) {
        d.Key = {1, 10};
        d.Name = "Alfa";
        return true;
    };
    EXPECT_FALSE(w->btnNext->isEnabled());
    EXPECT_EQ(w->speCopyCount->value(), 1);
    EXPECT_TRUE(w->chkCopyChildrens->isChecked());
    w->CopyTarget.Button->click();
    w->speCopyCount->setValue(2);
    w->btnNext->click();
    EXPECT_EQ(w->lblTarget->text(), "Alfa");
    w->btnNext->click();
    ASSERT_EQ(sent.size(), 1u);
    // The target key contains a comma and is therefore quoted as a whole item. The flags set to 1
    // are the page's defaults; just the number of copies was changed.
    EXPECT_EQ(sent[0], "duplicateObjects \"parentKey=1,10\",levelIndex=0,properties=1,relations=1,relprops=1,"
                       "children=1,copies=2");
    ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_OBJECTSCOPIED")) << ::testing::PrintToString(boxes);
    // Two objects copied twice give 2 x 2 = 4 rows under Alfa.
    EXPECT_EQ(IsqlValue("SELECT COUNT(*) FROM OBJECTS o JOIN OBJECT_TREE t ON t.OBJECT_ID = o.OBJECT_ID "
                        "WHERE o.NAME IN ('Beta', 'Gama') AND t.PARENT_ID = 10"),
              "4");
}

TEST_P(GroupActionsServer, TheChosenIconIsStoredForEveryObject) {
    Isql({"INSERT INTO ICONS (ICON_ID, NAME) VALUES (7, 'Sedm')"});
    auto w = Open(gaObjectIcon);
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->PickIcon = [](QRect rect, int32_t& id) {
        // The picker is handed the rectangle it should fill, and its size is fixed.
        EXPECT_EQ(rect.size(), QSize(192, 225));
        id = 7;
        return true;
    };
    w->btnSelectIcon->click();
    ASSERT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    w->btnNext->click();
    ASSERT_EQ(sent, std::vector<std::string>{"updateObjects "});
    ASSERT_TRUE(Finished(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_OBJECTSICONCHANGED"));
    // The record in memory takes the new icon too, so the caller need not reload it.
    EXPECT_EQ(objects[2].IconKey.ID, 7);
    EXPECT_EQ(IsqlValues("SELECT ICON_ID FROM OBJECTS WHERE OBJECT_ID IN (10, 11, 13)"),
              (std::vector<std::string>{"7", "7", "7"}));
}

TEST_P(GroupActionsServer, ShowGroupActionsIsTrueOnlyForClose) {
    // Registered before the call, since ShowGroupActions runs the dialog modally and returns after
    // it has closed.
    test::ClickOnModal("btnBack");  // Cancel on the first page
    EXPECT_FALSE(ShowGroupActions(&rec, set, gaNone));
    test::OnModal([](QWidget* modal) {
        auto* w = qobject_cast<TfrmGroupActions*>(modal);
        ASSERT_NE(w, nullptr);
        // Puts the wizard on its finished page without running an action, so that Next acts as
        // Close and the function returns true.
        w->ShowResult("done", {}, nullptr);
        w->btnNext->click();
    });
    EXPECT_TRUE(ShowGroupActions(&rec, set, gaNone));
}

// The suite runs against the V4 schema, and GenerationName supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Generations, GroupActionsServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
