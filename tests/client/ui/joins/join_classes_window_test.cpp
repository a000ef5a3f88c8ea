// The class joins window offscreen, its trees filled by hand: what the
// edits of an unsaved join leave in the buffer, the refusals they meet, and
// what the default-parent edit shows of a member.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "client/ui/joins/join_classes_window.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// No connection is set, so nothing can be loaded or saved. The tests work on the trees and on the
// buffer of pending operations.
class ClassJoinsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before the first widget is created.
        test::QtApp();
        window = std::make_unique<TfrmJoinClasses>();
        window->Warn = [this](const std::string& text) { warnings.push_back(text); };
        window->Ask = [](const std::string&) { return true; };
        window->show();
    }
    // A null parent makes a top-level node. The text is shown last, after the key and the name
    // have been filled in.
    PVirtualNode Add(TVirtualTreeNodes<TJoinNode>& nodes, PVirtualNode parent, const TRPL_KEY& key,
                     const std::string& name) {
        PVirtualNode node = static_cast<PVirtualNode>(nodes.AddChild(parent));
        nodes.Data(node).Data.Key = key;
        nodes.Data(node).Data.Name = name;
        nodes.ShowText(node);
        return node;
    }
    void Select(TVirtualStringTree* tree, PVirtualNode node) {
        tree->clearSelection();
        tree->SetFocusedNode(node);
        tree->SetSelected(node, true);
        window->SetActiveTree(tree);
    }
    // A new join of 101/5 and 102/7, focused.
    PVirtualNode NewJoin() {
        Select(window->vstTree1, Add(window->Nodes1, nullptr, {101, 5}, "Faktura"));
        Select(window->vstTree2, Add(window->Nodes2, nullptr, {102, 7}, "Doklad"));
        window->NewJoin();
        PVirtualNode join = window->vstJoined->GetFirst();
        Select(window->vstJoined, join);
        return join;
    }

    std::unique_ptr<TfrmJoinClasses> window;
    std::vector<std::string> warnings;
};

TEST_F(ClassJoinsWindow, ANewJoinKeepsItsTwoFoundingClasses) {
    PVirtualNode join = NewJoin();
    ASSERT_EQ(window->Buffer().Count(), 1u);
    Select(window->vstJoined, window->vstJoined->GetFirstChild(join));
    window->DeleteClass();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "V novém spojení je nutno ponechat alespoň 2 spojované typy.");
    Select(window->vstTree1, Add(window->Nodes1, nullptr, {103, 3}, "Zákazník"));
    Select(window->vstJoined, join);
    window->AddClass();
    ASSERT_EQ(window->Buffer().Count(), 2u);
    // The added class is counted in the buffer and also hangs on the join's operation, which must
    // succeed before it can be sent.
    EXPECT_EQ(window->Buffer().Operations()[0]->Dependents.size(), 1u);
    // With three members, removing one would still leave two, yet the founding class is refused
    // again. It is part of the join's own operation, unlike the added class.
    Select(window->vstJoined, window->vstJoined->GetFirstChild(join));
    window->DeleteClass();
    EXPECT_EQ(warnings.size(), 2u) << "a founding class stays";
    EXPECT_EQ(join->Children.size(), 3u);
    // New members are appended, so the added one is last. The join owns the node; this pointer
    // must not be used after DeleteClass has removed it.
    PVirtualNode added = join->Children.back().get();
    EXPECT_EQ(window->Node(window->vstJoined, added)->Kind, jnkAdded);
    Select(window->vstJoined, added);
    window->DeleteClass();
    EXPECT_EQ(join->Children.size(), 2u);
    // Withdrawing the class takes it out of both places, the buffer and the join's list of
    // dependents.
    EXPECT_EQ(window->Buffer().Count(), 1u);
    EXPECT_TRUE(window->Buffer().Operations()[0]->Dependents.empty());
}

TEST_F(ClassJoinsWindow, AJoinedClassIsNotJoinedAgain) {
    NewJoin();
    Select(window->vstTree1, window->vstTree1->GetFirst());
    Select(window->vstTree2, Add(window->Nodes2, nullptr, {102, 8}, "Příjemka"));
    window->NewJoin();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Třída Faktura je již spojena.");
    EXPECT_EQ(window->Buffer().Count(), 1u);
    // One join and its two members. The refused attempt adds no node, although its other class,
    // 102/8, was free.
    EXPECT_EQ(window->vstJoined->TotalCount(), 3u);
}

TEST_F(ClassJoinsWindow, DeletingAnUnsavedJoinWithdrawsItAndWhatWaitsForIt) {
    PVirtualNode join = NewJoin();
    window->ConnData();
    ASSERT_EQ(window->Buffer().Count(), 2u);
    Select(window->vstJoined, join);
    window->DeleteJoin();
    // Deleting the join cancels its operation and the data conversion together, so nothing is left
    // that would refer to a join that does not exist.
    EXPECT_TRUE(window->Buffer().Empty());
    EXPECT_EQ(window->vstJoined->TotalCount(), 0u);
}

TEST_F(ClassJoinsWindow, AMembersDefaultParentShowsInTheEditAndAChangeIsRecorded) {
    PVirtualNode join = NewJoin();
    PVirtualNode member = window->vstJoined->GetFirstChild(join);
    Select(window->vstJoined, member);
    // The text is the parent's key followed by its name: solution 101 of the member, parent 0 and
    // an empty name, hence the trailing space.
    EXPECT_EQ(window->edDefaultParent->text().toStdString(), "[101/0] ");
    EXPECT_FALSE(window->cbUseJuncturedParent->isChecked());
    // click() acts like a user and emits clicked, which setChecked would not do.
    window->cbUseJuncturedParent->click();
    Select(window->vstJoined, join);
    ASSERT_EQ(window->Buffer().Count(), 2u);
    // The buffer holds its operations through a base pointer. The cast gives null for another
    // kind, which the next check catches.
    const auto* op = dynamic_cast<const TOpModifyDefParent*>(window->Buffer().Operations()[1].get());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->MemberKey, (TRPL_KEY{101, 5}));
    EXPECT_TRUE(op->UseJParent);
    // The focus is now on the join itself, which has no default parent to show.
    EXPECT_EQ(window->edDefaultParent->text().toStdString(), "");
}

}  // namespace
}  // namespace kx
