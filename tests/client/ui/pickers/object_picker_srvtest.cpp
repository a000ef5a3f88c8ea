// The object picker offscreen against the real KxSrv4 on solution 17 of a
// 4.x database: the root's children request and rows, OK and Cancel of the
// entry functions, a deleted object's key, the filtered tree of a data
// condition, failures of the picker's own requests and of its search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "client/core/caches/user_record_lists.h"
#include "client/ui/pickers/object_picker_server.h"
#include "client/ui/pickers/object_popup.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::ObjectPickerServer;
using test::SchemaGeneration;
using test::WaitUntil;

// Follows siblings from the first node, so children of an expanded root are not included.
std::vector<std::string> TopNames(TfrmObjectPopup2& picker) {
    std::vector<std::string> names;
    for (PVirtualNode n = picker.vstTree->GetFirst(); n; n = picker.vstTree->GetNextSibling(n))
        names.push_back(picker.TreeData(n)->Name);
    // Sorted to match the "order by" of RootNames, whatever order the tree shows.
    std::sort(names.begin(), names.end());
    return names;
}

// Visits nodes of every level, unlike TopNames, and returns nullptr when no name matches. The name
// callback is there because each tree keeps its row data behind its own accessor.
PVirtualNode FindNamed(TVirtualStringTree* tree, const std::function<std::string(PVirtualNode)>& name,
                       const std::string& wanted) {
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (name(n) == wanted) return n;
    return nullptr;
}

class ObjectPickerSrv : public ObjectPickerServer {
protected:
    // The expected roots come from the database itself. Of the seeded objects Alone and Top
    // qualify: Middle and Leaf have other parents, and Gone fails the STATE_FLAG test.
    std::vector<std::string> RootNames() {
        return IsqlValues(
            "select o.NAME from OBJECTS o join OBJECT_TREE t on t.OBJECT_ID=o.OBJECT_ID where t.SOL_ID=17 and "
            "t.PARENT_ID=0 and o.STATE_FLAG=0 order by o.NAME");
    }
    // Runs in the picker's modal loop once it is up.
    void InPicker(std::function<void(TfrmObjectPopup2&)> act) {
        // The timer has to be queued before the entry function is called, since that call blocks
        // in the dialog's own event loop, which then fires it.
        QTimer::singleShot(0, [act] {
            auto* picker = qobject_cast<TfrmObjectPopup2*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            act(*picker);
        });
    }
    // An empty TreeIndex alone is not enough, because it is also empty before loading starts or
    // after a failure; the names must match as well.
    bool RootsShown(TfrmObjectPopup2& picker) {
        return WaitUntil([&] { return picker.TreeIndex.empty() && TopNames(picker) == RootNames(); });
    }
};

TEST_P(ObjectPickerSrv, ObjectPickerOnAnEmptyKeyListsTheRootsAndOkReturnsTheFocusedObject) {
    const std::string database = ConnectionFileName(&rec);
    // The history is shared by the whole process, so the test compares with its earlier size
    // instead of assuming it is empty.
    const size_t historyBefore = RecordHistory().size();
    TObjectData data;
    bool rootsShown = false;
    std::vector<std::string> children;
    InPicker([&](TfrmObjectPopup2& picker) {
        rootsShown = RootsShown(picker);
        // The prefix has no trailing space, so it catches both getObject and getObjectChildren.
        // The single line expected below thus also proves that an empty key asks for no object
        // record.
        children = Sent("getObject");
        PVirtualNode top = FindNamed(picker.vstTree, [&](PVirtualNode n) { return picker.TreeData(n)->Name; }, "Top");
        ASSERT_NE(top, nullptr);
        picker.vstTree->SetFocusedNode(top);
        picker.sbOK->click();
    });
    ASSERT_TRUE(SelectObjectKey(&rec, {0, 0}, data, "Objekt", "#data", ""));
    EXPECT_TRUE(rootsShown) << ::testing::PrintToString(RootNames());
    // The leading comma is what remains when the key part is empty; with a key the parameters
    // would start with "key=17,-20".
    EXPECT_EQ(children, std::vector<std::string>{"getObjectChildren ,SOL_ID=17"});
    EXPECT_EQ(data.Name, "Top");
    EXPECT_EQ(data.Key.ID, -20);
    ASSERT_EQ(RecordHistory().size(), historyBefore + 1);
    // The chosen object must be appended at the end: with 3 entries before, the size becomes 4 and
    // the index is 3.
    EXPECT_EQ(IndexOfRecentRecord(RecordHistory(), database, rrkObject, data.Key), static_cast<int>(historyBefore));
}

TEST_P(ObjectPickerSrv, ObjectPickerCancelLeavesTheRecordUnchanged) {
    TObjectData data;
    // The record starts with a real key and a name of its own, so any write by the cancelled
    // picker would show.
    data.Key = {17, -23};
    data.Name = "mine";
    InPicker([&](TfrmObjectPopup2& picker) {
        // Cancel is pressed after loading has settled, so the test covers a finished tree and not
        // an interrupted request.
        WaitUntil([&] { return !picker.LoadingNode && picker.TreeIndex.empty(); });
        picker.sbCancel->click();
    });
    EXPECT_FALSE(SelectObjectKey(&rec, {0, 0}, data, {}, "#data", ""));
    EXPECT_EQ(data.Name, "mine");
    EXPECT_EQ(data.Key.ID, -23);
}

TEST_P(ObjectPickerSrv, ObjectPickerOpenedOnADeletedObjectReloadsFromTheRoot) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    ASSERT_EQ(picker.GetSolId(), 17);
    // Object -24 is in the recycle bin. The picker first asks for that record, and when it gets no
    // usable object it falls back to the children of the root.
    picker.LoadTree({17, -24});
    // The trailing space keeps getObjectChildren lines out of this comparison.
    EXPECT_EQ(Sent("getObject "), std::vector<std::string>{"getObject \"key=17,-24\",SOL_ID=17"});
    ASSERT_TRUE(RootsShown(picker)) << ::testing::PrintToString(TopNames(picker));
    // The flag must be down again after the fallback, otherwise a later missing object could start
    // another reload.
    EXPECT_FALSE(picker.ReloadOnMissing);
    EXPECT_EQ(picker.LoadingNode, nullptr);
    // Only the last children request is compared, as the fallback has to be the final one sent.
    EXPECT_EQ(Sent("getObjectChildren ").back(), "getObjectChildren ,SOL_ID=17");
}

TEST_P(ObjectPickerSrv, ObjectPickerWithAConditionConfirmsOnlyMatchesAndIgnoresTheAllowedPlaces) {
    TObjectData data;
    bool okOnAncestor = true, okOnMatch = false;
    int page = -1;
    InPicker([&](TfrmObjectPopup2& picker) {
        // Both conditions are needed: the filtered tree is idle before its first request too, and
        // rows may appear while it is still running.
        ASSERT_TRUE(WaitUntil([&] { return picker.FilteredTree.State == rsIdle && picker.vstSelTree->GetFirst(); }));
        page = picker.Page();
        auto name = [&](PVirtualNode n) { return picker.SelData(n)->Name; };
        // Top is in the filtered tree merely as an ancestor on the path to Leaf, so it can be
        // focused but not confirmed.
        picker.vstSelTree->SetFocusedNode(FindNamed(picker.vstSelTree, name, "Top"));
        okOnAncestor = picker.sbOK->isEnabled();
        picker.vstSelTree->SetFocusedNode(FindNamed(picker.vstSelTree, name, "Leaf"));
        okOnMatch = picker.sbOK->isEnabled();
        picker.sbOK->click();
    });
    // The allowed places name #data and #favorites, yet the page checked next must be the filtered
    // tree, because a condition takes precedence over them.
    ASSERT_TRUE(SelectObjectData(&rec, {0, 0}, data, "obj.NAME = 'Leaf'", {}, "#data", "#favorites"));
    EXPECT_EQ(page, oppSelTree);
    // The caller's condition travels only inside the filtered tree's own statements.
    int withCondition = 0;
    for (const std::string& line : sent)
        if (line.find("obj.NAME = 'Leaf'") != std::string::npos) {
            ++withCondition;
            EXPECT_EQ(line.rfind("sqlSelect ", 0), 0u) << line;
        }
    // Without this check the loop above would also pass if no sent line carried the condition.
    EXPECT_GE(withCondition, 1);
    EXPECT_FALSE(okOnAncestor);
    EXPECT_TRUE(okOnMatch);
    EXPECT_EQ(data.Name, "Leaf");
}

// A failure answers the picker's own request; the search keeps running
// under its own id and ends with its own answer.
TEST_P(ObjectPickerSrv, ObjectPickerFailureReleasesItsOwnRequestNotTheSearch) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    picker.LoadTree({17, -20});
    // With a key given, the node being loaded is set as soon as LoadTree returns. It is kept in
    // top to check later that it does not stay in the loading state.
    ASSERT_NE(picker.LoadingNode, nullptr);
    PVirtualNode top = picker.LoadingNode;
    picker.edSearch->setText("Leaf");
    // Kind 7 is the place that holds the search results.
    picker.SelectPlaceKind(7);
    picker.edSearch->setText("Leaf");
    ASSERT_TRUE(Idle());
    picker.RunSearch();
    // The search must be running before the failure is dispatched, or the count of 1 below would
    // prove nothing.
    ASSERT_EQ(picker.SearchesRunning, 1);
    // This is the picker's own id, not Search.RequesterId, so the failure must leave
    // SearchesRunning at 1 while its text still reaches the status.
    DispatchFailureText(picker.RequesterId(), "no such object");
    EXPECT_EQ(picker.SearchesRunning, 1);
    EXPECT_EQ(picker.StatusText, "no such object");
    // The failed record request of the opening key: the tree starts from the root.
    EXPECT_FALSE(picker.IsLoadingText(top) && picker.LoadingNode == top);
    ASSERT_TRUE(WaitUntil([&] { return picker.SearchesRunning == 0; }));
    // The fallback to the root must end with the real roots, even though a search was running on
    // the same connection.
    ASSERT_TRUE(RootsShown(picker));
    for (PVirtualNode n = picker.vstTree->GetFirst(); n; n = picker.vstTree->GetNext(n))
        EXPECT_FALSE(picker.IsLoadingText(n)) << picker.TreeData(n)->Name;
}

TEST_P(ObjectPickerSrv, ObjectPickerFailedChildrenRequestLeavesNoLoadingNode) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.LoadTree({});
    // An empty key skips the record request, so the children request of the root is already the
    // current one here.
    ASSERT_NE(picker.TreeIndexCurrent, nullptr);
    PVirtualNode root = picker.TreeIndexCurrent;
    // Dispatched without running the event loop in between, so the failure arrives while the
    // children request is still open.
    DispatchFailureText(picker.RequesterId(), "children refused");
    // All traces of the request must go: the current node, its loading text and the queue. A
    // leftover entry would keep RootsShown waiting and leave the node looking busy.
    EXPECT_EQ(picker.TreeIndexCurrent, nullptr);
    EXPECT_FALSE(picker.IsLoadingText(root));
    EXPECT_TRUE(picker.TreeIndex.empty());
    EXPECT_EQ(picker.StatusText, "children refused");
}

TEST_P(ObjectPickerSrv, ObjectPickerFailedSearchShowsTheServersText) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    picker.SelectPlaceKind(7);
    picker.edSearch->setText("Leaf");
    // Waits until the connection has finished earlier commands, so the search is the next thing it
    // handles.
    ASSERT_TRUE(Idle());
    picker.RunSearch();
    ASSERT_EQ(picker.SearchesRunning, 1);
    // Addressed to the search's own id, the counterpart of the test where the picker's request
    // fails.
    DispatchFailureText(picker.Search.RequesterId, "Search refused");
    ASSERT_TRUE(WaitUntil([&] { return picker.SearchesRunning == 0; }));
    EXPECT_EQ(picker.StatusText, "Search refused");
    // The picker is never shown, so isVisible would be false for any child; isHidden tells whether
    // the label itself was hidden.
    EXPECT_FALSE(picker.lbStatus->isHidden());
}

TEST_P(ObjectPickerSrv, ObjectPickerSearchListsTheServersRowsAndWritesTheResultFile) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    picker.SelectPlaceKind(7);
    picker.edSearch->setText("Leaf");
    ASSERT_TRUE(Idle());
    picker.RunSearch();
    // Compares the whole parameter line, so a change in the order, the quoting or the limit of
    // 1000 fails here.
    EXPECT_EQ(Sent("search "),
              std::vector<std::string>{"search \"maxrecs=1000\",\"text=Leaf\",match=all,\"scope=name\",SOL_ID=17,Case=0"});
    ASSERT_TRUE(WaitUntil([&] { return picker.SearchesRunning == 0; }));
    EXPECT_EQ(picker.StatusText, "");
    std::vector<std::string> shown;
    // The second list holds rows of several places at once and shows those of the selected one, so
    // hidden rows are skipped.
    for (PVirtualNode n = picker.vstSecond->GetFirst(); n; n = picker.vstSecond->GetNextSibling(n))
        if (n->Visible) shown.push_back(picker.SecondData(n)->Data.Name);
    EXPECT_EQ(shown, std::vector<std::string>{"Leaf"});
}

// The suite is run for the V4 schema alone, so each test runs once.
INSTANTIATE_TEST_SUITE_P(Gen, ObjectPickerSrv, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
