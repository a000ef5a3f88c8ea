// The actions on relations offscreen: the relation list that builds both
// choosers, the parameter texts, the Next rules and the link document.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/xml/xml_utils.h"
#include "group_actions_fixture.h"

namespace kx {
namespace {

// Tests the relation pages with a relation list made up by the tests instead of a server's.
// Opening a change or delete action first requests that list and shows the progress page; the
// answer builds a chooser for the types and one for the targets, and only then does the action's
// page appear. From there the tests choose rows, watch when Next becomes available and compare the
// command sent. Adding needs no list: it takes its target and type from the pickers and sends a
// document with one row per object.
class GroupRelationActions : public test::GroupActionsFixture {
protected:
    // A relation list of the types and targets given; a target without a
    // key stands for links without a target.
    static std::string RelationList(int types, std::vector<std::pair<int, const char*>> targets) {
        // Type ids count down from -1: two types give Type0 with -1 and Type1 with -2. A target of
        // id 0 also gets database 0, which makes the whole key empty.
        std::string xml = "<RELATIONS><BY_TYPE>";
        for (int i = 0; i < types; ++i)
            xml += "<R><RPL_GUID_DB>0</RPL_GUID_DB><RPL_GUID_ID>" + std::to_string(-1 - i) +
                   "</RPL_GUID_ID><NAME>Type" + std::to_string(i) + "</NAME></R>";
        xml += "</BY_TYPE><BY_TARGET>";
        for (const auto& [id, name] : targets)
            xml += "<R><RPL_GUID_DB>" + std::string(id ? "1" : "0") + "</RPL_GUID_DB><RPL_GUID_ID>" +
                   std::to_string(id) + "</RPL_GUID_ID><TARGET_NAME>" + name +
                   "</TARGET_NAME><TARGET_PATH>/p</TARGET_PATH><ICON_DB>0</ICON_DB><ICON_ID>0</ICON_ID></R>";
        return xml + "</BY_TARGET></RELATIONS>";
    }
    std::unique_ptr<TfrmGroupActions> OpenWithList(uint8_t action, const std::string& list) {
        auto w = Open(action);
        // The page must not appear before the list is there; Data then plays the server's answer
        // and moves the wizard on.
        EXPECT_EQ(w->CurrentPage(), gpProgress);
        EXPECT_EQ(sent.back(), "GetObjectsRelationList ");
        Data(*w, "ObjectsRelationList", list);
        EXPECT_EQ(w->CurrentPage(), action);
        return w;
    }
    static std::vector<std::string> Names(TListBox& box) {
        std::vector<std::string> names;
        // Walks the rows in the order shown, so the tests check the order as well as the texts.
        for (PVirtualNode n = box.vstList->GetFirst(); n; n = box.vstList->GetNextSibling(n))
            names.push_back(box.RowText(*box.Row(n)));
        return names;
    }
};

TEST_F(GroupRelationActions, TheRelationListBuildsBothChoosersWithTheirKeylessRows) {
    auto w = OpenWithList(gaChangeRelation, RelationList(2, {{20, "Dvacet"}, {0, ""}}));
    ASSERT_TRUE(w->RelTypeChooser && w->RelTargetChooser);
    const std::string any = LangConst("STR_ANY_TARGET"), none = LangConst("STR_NO_TARGET");
    // The row for any value comes first and has no record in the list. The type chooser uses the
    // same wording for it as the target chooser.
    EXPECT_EQ(Names(*w->RelTypeChooser), (std::vector<std::string>{any, "Type0", "Type1"}));
    // The row without a target comes before Dvacet although the list names it last, and a real
    // target is shown as path and name.
    EXPECT_EQ(Names(*w->RelTargetChooser), (std::vector<std::string>{any, none, "/p Dvacet"}));
    PVirtualNode noTarget = test::ChooserRow(*w->RelTargetChooser, none);
    ASSERT_NE(noTarget, nullptr);
    // The list holds 0 and 0 for this row, but the chooser gives it database -1, so that choosing
    // no target differs from choosing nothing.
    EXPECT_EQ(w->RelTargetChooser->Row(noTarget)->Object.Key, (TRPL_KEY{-1, 0}));
    EXPECT_EQ(w->RelTargetChooser->Row(noTarget)->Object.ImageIndex, -44);
    // The delete action reuses them without asking again.
    sent.clear();
    w->ShowPage(gpFirst);
    w->SelectAction(gaDeleteRelation);
    EXPECT_EQ(w->CurrentPage(), gaDeleteRelation);
    EXPECT_TRUE(sent.empty());
}

TEST_F(GroupRelationActions, AListWithoutItsRootOrASectionLeavesThatChooserUnbuilt) {
    // The root's name is compared with regard to case, so this document counts as having no list
    // at all. The page still opens, only without choosers.
    auto w = OpenWithList(gaDeleteRelation, "<relations><BY_TYPE/></relations>");
    EXPECT_FALSE(w->RelTypeChooser);
    EXPECT_FALSE(w->RelTargetChooser);
    w->DelRelType.Button->click();  // nothing to choose from, nothing changes
    EXPECT_FALSE(w->btnNext->isEnabled());
    // An empty section is enough to build its chooser; the absent BY_TARGET leaves the other one
    // null.
    auto w2 = OpenWithList(gaDeleteRelation, "<RELATIONS><BY_TYPE/></RELATIONS>");
    EXPECT_TRUE(w2->RelTypeChooser);
    EXPECT_FALSE(w2->RelTargetChooser);
}

TEST_F(GroupRelationActions, TheChoosersOpenOneThreeAndEightRowsTallInTheWorkArea) {
    struct Case {
        int types, rows;
    };
    QRect work;
    GetDesktopWorkArea(work);
    // The row for any value adds one to the types: none gives 1 row, 2 give 3, and 19 would give
    // 20 but stop at 8.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{19, 8}}) {
        sent.clear();
        objects.clear();
        auto w = OpenWithList(gaDeleteRelation, RelationList(c.types, {}));
        QRect shown;
        test::OnChooser([&](TListBox& b) {
            // The geometry must be read while the box is open; cancelling then ends the modal loop
            // and lets the click return.
            shown = b.geometry();
            b.SetModalResult(mrCancel);
        });
        w->DelRelType.Button->click();
        TListBox& box = *w->RelTypeChooser;
        // The list's frame is added at the top and the bottom, so that whole rows fit inside it.
        EXPECT_EQ(shown.height(), c.rows * box.RowHeight() + 2 * box.vstList->frameWidth()) << c.types;
        EXPECT_TRUE(work.contains(shown)) << c.types;
    }
}

TEST_F(GroupRelationActions, TheNoTargetRowSendsOldObjIdZeroTheAnyTargetRowNoOldTarget) {
    struct Case {
        bool noTarget;
        const char* params;
    };
    // The difference lies in OldObjID: 0 asks for links without a target, while leaving it out
    // accepts whatever target a link has.
    for (const Case c : {Case{true, "SOL_ID=1,OldObjID=0,NewObjID=10,OldRelID=-1"}, Case{false, "SOL_ID=1,NewObjID=10,OldRelID=-1"}}) {
        sent.clear();
        objects.clear();
        auto w = OpenWithList(gaChangeRelation, RelationList(1, {{20, "Dvacet"}, {0, ""}}));
        // On this page Next is free from the start, as changing the links of any target and type
        // is allowed. Deleting is stricter.
        EXPECT_TRUE(w->btnNext->isEnabled());
        test::ChooseOnChooser(c.noTarget ? LangConst("STR_NO_TARGET") : LangConst("STR_ANY_TARGET"));
        w->EditRelOldTarget.Button->click();
        test::ChooseOnChooser("Type0");
        w->EditRelOldType.Button->click();
        EXPECT_EQ(w->EditRelOldType.Text->text(), "Type0");
        w->btnNext->click();
        ASSERT_EQ(w->CurrentPage(), gpChangeRel2);
        // The second page has to learn what to change the links to.
        EXPECT_FALSE(w->btnNext->isEnabled());
        w->PickObject = [](QPoint, TObjectData& d) {
            d.Key = {1, 10};
            d.Name = "Alfa";
            return true;
        };
        w->EditRelNewTarget.Button->click();
        ASSERT_TRUE(w->btnNext->isEnabled());
        w->btnNext->click();
        ASSERT_EQ(w->CurrentPage(), gpConfirm);
        EXPECT_EQ(w->lblResultRP->text(), "\"Type0\" ");
        w->btnNext->click();
        EXPECT_EQ(sent.back(), std::string("ChangeObjectsRelation ") + c.params);
    }
    // Called directly to see the other form, in which each key goes out as a pair of database and
    // id. The -1 that marks no target becomes 0 and 0, and the old type, left empty, is not sent.
    EXPECT_EQ(ChangeRelationParams(3, 1, {-1, 0}, {}, {1, 10}, {1, 4}),
              "OldObjDB=0,OldObjID=0,NewObjDB=1,NewObjID=10,NewRelDB=1,NewRelID=4");
}

TEST_F(GroupRelationActions, TheSameNewTargetKeepsNextDisabledUnlessTheTypeDiffers) {
    auto w = OpenWithList(gaChangeRelation, RelationList(1, {{20, "Dvacet"}}));
    test::ChooseOnChooser("/p Dvacet");
    w->EditRelOldTarget.Button->click();
    EXPECT_EQ(w->KeyA, (TRPL_KEY{1, 20}));
    w->btnNext->click();
    w->PickObject = [](QPoint, TObjectData& d) {
        // The same key as the old target, so the change would have no effect: Next stays disabled
        // and the warning shows.
        d.Key = {1, 20};
        d.Name = "Dvacet";
        return true;
    };
    w->EditRelNewTarget.Button->click();
    EXPECT_FALSE(w->btnNext->isEnabled());
    EXPECT_TRUE(w->lblEditRelWarning->isVisibleTo(w.get()));
    w->PickRelation = [](QRect rect, TRelationData& d) {
        EXPECT_EQ(rect.height(), 255);
        // A new type makes the change real even with the same target.
        d.Key = {0, -3};
        d.Name = "Jiná";
        return true;
    };
    w->EditRelNewType.Button->click();
    EXPECT_TRUE(w->btnNext->isEnabled());
}

TEST_F(GroupRelationActions, DeleteWithBothFieldsAtAnyKeepsNextDisabled) {
    // The target with an empty key is needed for the chooser to offer its row for links without a
    // target.
    auto w = OpenWithList(gaDeleteRelation, RelationList(1, {{0, ""}}));
    EXPECT_FALSE(w->btnNext->isEnabled());
    EXPECT_TRUE(w->lblDelRelWarning->isVisibleTo(w.get()));
    test::ChooseOnChooser(LangConst("STR_ANY_TARGET"));
    w->DelRelTarget.Button->click();
    // Choosing any target outright equals choosing nothing, so the deletion still has no limit and
    // is refused.
    EXPECT_FALSE(w->btnNext->isEnabled());
    test::ChooseOnChooser(LangConst("STR_NO_TARGET"));
    w->DelRelTarget.Button->click();
    ASSERT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    w->chkDeleteConfirm->setChecked(true);
    w->btnNext->click();
    // Deleting sends the marker -1 as it is, where changing turns it into 0. The type of 0 and 0
    // leaves the type open.
    EXPECT_EQ(sent.back(), "DeleteObjectsRelation ObjToDB=-1,ObjToID=0,RelTypeDB=0,RelTypeID=0");
}

TEST_F(GroupRelationActions, AddingLinksEveryObjectToTheTargetByTheType) {
    auto w = Open(gaAddRelation);
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->PickObject = [](QPoint, TObjectData& d) {
        d.Key = {1, -5};
        d.Name = "Eva";
        return true;
    };
    w->PickRelation = [](QRect, TRelationData& d) {
        d.Key = {0, -1};
        d.Name = "Colleague";
        return true;
    };
    w->AddRelTarget.Button->click();
    // The target alone is not enough; a link needs its type too.
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->AddRelType.Button->click();
    ASSERT_TRUE(w->btnNext->isEnabled());
    w->btnNext->click();
    EXPECT_EQ(w->lblResultRP->text(), "\"Colleague\" ");
    EXPECT_EQ(w->lblTarget->text(), "Eva");
    w->btnNext->click();
    // The command has no parameters; the links travel as a document in the stream sent with it.
    ASSERT_EQ(sent.back(), "linkObjectsRelations ");
    const XmlDocument doc = LoadXMLDocumentFromStream(streams.back());
    ASSERT_EQ(doc.root().name(), "DATASET");
    const auto rows = doc.root().children("R");
    ASSERT_EQ(rows.size(), 3u);
    // The second row belongs to the second object of the set, 101, and each row repeats the same
    // target and type.
    EXPECT_EQ(SelectNodeText(rows[1], "OBJECT_ID_FROM"), "101");
    EXPECT_EQ(SelectNodeText(rows[1], "OBJECT_ID_TO"), "-5");
    EXPECT_EQ(SelectNodeText(rows[1], "RELATION_ID"), "-1");
    // The other form of the document, written directly for the same set: it adds the database of
    // the relation and uses other field names. The first row is that of object 100.
    const XmlDocument three = LoadXMLDocumentFromStream(WriteLinkDocument(set, 3, 1, {1, -5}, {1, -1}));
    EXPECT_EQ(SelectNodeText(three.root().children("R")[0], "RELATIONS_DB"), "1");
    EXPECT_EQ(SelectNodeText(three.root().children("R")[0], "OBJECTS_ID_FROM"), "100");
}

}  // namespace
}  // namespace kx
