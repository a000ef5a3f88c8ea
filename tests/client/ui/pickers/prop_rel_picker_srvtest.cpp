// The property and relation pickers against the real KxSrv4 on a 4.x
// database: the requests they send, the server's rows listed, the class
// place of the property picker and its search walking through the matches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QListWidgetItem>
#include <algorithm>

#include "client/ui/pickers/object_picker_server.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::ObjectPickerServer;
using test::SchemaGeneration;
using test::WaitUntil;

// Skips rows the picker has filtered out and looks at one level only. Sorting makes the result
// comparable with a fixed list or an ordered query.
std::vector<std::string> Visible(TVirtualStringTree* list, const std::function<std::string(PVirtualNode)>& name) {
    std::vector<std::string> names;
    for (PVirtualNode n = list->GetFirst(); n; n = list->GetNextSibling(n))
        if (n->Visible) names.push_back(name(n));
    std::sort(names.begin(), names.end());
    return names;
}

class PropRelPickers : public ObjectPickerServer {};

TEST_P(PropRelPickers, RelationPickerBetweenTwoClassesAsksTheServerAndListsItsRows) {
    struct TCase {
        TRPL_KEY from, to;
        const char* line;
    } cases[] = {
        {{1, 2}, {3, 4}, "getRelations \"ckey_from=1,2\",\"ckey_to=3,4\""},
        {{}, {}, "getRelations "},
    };
    for (const TCase& c : cases) {
        // The recorded lines pile up over the whole test, so they are cleared to leave exactly one
        // getRelations per case.
        sent.clear();
        TfrmRelPopup window;
        // Both keys must be set before SetConnection, because that call already sends the request
        // built from them.
        window.FromKey = c.from;
        window.ToKey = c.to;
        window.SetConnection(&rec);
        EXPECT_EQ(Sent("getRelations"), std::vector<std::string>{c.line});
        ASSERT_TRUE(WaitUntil([&] { return window.Outstanding == 0; }));
        // Repeats the server's class filter in SQL for key {1, 2}. With an empty key there is no
        // filter, and all relations with STATE_FLAG 0 are expected.
        const std::string where = IsEmptyKey(c.from) ? "" : " and r.RELATION_ID in (select RELATION_ID from CLASS_RELS "
                                                            "where CSOL_ID=1 and CLASS_ID=2)";
        EXPECT_EQ(Visible(window.vstList, [&](PVirtualNode n) { return window.NodeData(n)->Name; }),
                  IsqlValues("select r.NAME from RELATIONS r where r.STATE_FLAG=0" + where + " order by r.NAME"))
            << c.line;
    }
}

TEST_P(PropRelPickers, RelationPickerEntryFunctionReturnsTheClickedRelation) {
    TRelationData relation;
    // Starts from a key that is neither empty nor the expected result, so a picker that returns
    // without writing is noticed.
    relation.Key = {5, 5};
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmRelPopup*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // A relation can be focused only after the answer has filled the list.
        ASSERT_TRUE(WaitUntil([&] { return window->Outstanding == 0 && window->vstList->GetFirst(); }));
        window->vstList->SetFocusedNode(window->vstList->GetFirst());
        window->Choose();
    });
    SelectObjectRelation(&rec, {}, {}, TPickerRect{10, 10, 0, 0}, nullptr, true, relation);
    EXPECT_EQ(relation.Name, "Colleague");
    EXPECT_FALSE(IsEmptyKey(relation.Key));
    // Escape returns no relation.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmRelPopup*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The event may live on the stack because sendEvent delivers it before returning.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
    });
    SelectRelation(&rec, TPickerRect{}, nullptr, false, relation);
    // Unlike the object picker, whose Cancel keeps the record, leaving this one empties the key
    // chosen above.
    EXPECT_TRUE(IsEmptyKey(relation.Key));
}

TEST_P(PropRelPickers, PropertyPickerWithAClassShowsAllUntilTheClassPropertiesArrive) {
    TfrmPropPopup window;
    window.ClassKey = {1, 1};
    window.ClassName_ = "Person";
    // Set before SetConnection and Prepare, so the request is caught whichever of them sends it.
    holdBack = "getClassProperties";
    window.SetConnection(&rec);
    window.Prepare({0, 0}, {});
    EXPECT_EQ(window.SelectedKind(), 1);
    EXPECT_FALSE(window.pClassProps->isHidden());
    // One request still outstanding is the held one; the list must already have rows from the
    // answer to the other.
    ASSERT_TRUE(WaitUntil([&] { return window.Outstanding == 1 && window.vstList->GetFirst(); }));
    auto names = [&] { return Visible(window.vstList, [&](PVirtualNode n) { return window.NodeData(n)->Name; }); };
    EXPECT_EQ(names(), (std::vector<std::string>{"Home phone", "Mail", "Phone"}));
    EXPECT_EQ(Sent("getClassProperties"), std::vector<std::string>{"getClassProperties \"key=1,1\""});
    // Sends the held request now; its answer narrows the three names to Phone, the one property of
    // class {1, 1}.
    Release();
    ASSERT_TRUE(WaitUntil([&] { return window.Outstanding == 0; }));
    EXPECT_EQ(names(), std::vector<std::string>{"Phone"});
}

TEST_P(PropRelPickers, PropertyPickerEnterWithTheSameTextWalksThroughTheMatches) {
    TfrmPropPopup window;
    window.SetConnection(&rec);
    window.Prepare({0, 0}, {});
    ASSERT_TRUE(WaitUntil([&] { return window.Outstanding == 0 && window.vstList->GetFirst(); }));
    window.edSearch->setText("phone");
    std::vector<std::string> focused;
    // The text "phone" matches Home phone and Phone regardless of case, but not Mail. Rounds 1 and
    // 2 visit the two matches, round 3 wraps to the first and round 4 reaches the second again.
    for (int i = 0; i < 4; ++i) {
        window.SearchNext();
        focused.push_back(window.NodeData(window.vstList->FocusedNode())->Name);
    }
    // The first Enter filters all properties; the next ones walk and wrap.
    EXPECT_EQ(window.SelectedKind(), 2);
    EXPECT_EQ(focused, (std::vector<std::string>{"Home phone", "Phone", "Home phone", "Phone"}));
}

INSTANTIATE_TEST_SUITE_P(Gen, PropRelPickers, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
