// A host renames itself to its class name without "T" and the first free
// number among its owner's children.
#include <gtest/gtest.h>

#include <QObject>
#include <QWidget>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_frame_name.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

// Checks the naming rule: a leading "T" is dropped and numbers are tried from 1 until no child of
// the owner has the name, ignoring case. With "FRMDOCFRAME1" and "frmdocframe2" taken the result
// is "frmDocFrame3", and a gap is filled first. The last test sees the same rule at work when
// CreateEx makes two hosts in one owner.
TEST(DocFrame, UniqueNameTakesTheFirstFreeNumber) {
    struct Case {
        std::vector<const char*> taken;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "frmDocFrame1"},
        {{"frmDocFrame1"}, "frmDocFrame2"},
        {{"frmDocFrame1", "frmDocFrame3"}, "frmDocFrame2"},
        {{"FRMDOCFRAME1", "frmdocframe2"}, "frmDocFrame3"},
        {{"frmDocFrame", "Other1"}, "frmDocFrame1"},
    };
    for (const Case& c : cases) {
        QObject owner;
        for (const char* name : c.taken) (new QObject(&owner))->setObjectName(name);
        EXPECT_EQ(UniqueNameInOwner(&owner, "TfrmDocFrame"), c.expected) << c.taken.size();
    }
    // Without an owner no name is taken, so the number is 1.
    EXPECT_EQ(UniqueNameInOwner(nullptr, "TfrmDocFrame"), "frmDocFrame1");
    EXPECT_EQ(UniqueNameInOwner(nullptr, "Plain"), "Plain1");
    QObject owner;
    // Declared after owner, so it is destroyed first and leaves the child list; otherwise owner
    // would try to delete an object on the stack.
    QObject self(&owner);
    self.setObjectName("frmDocFrame1");
    // Passing the object itself leaves it out of the search, so it keeps its number instead of
    // moving to 2.
    EXPECT_EQ(UniqueNameInOwner(&owner, "TfrmDocFrame", &self), "frmDocFrame1");
}

TEST(DocFrame, HostsInOneOwnerGetDistinctNames) {
    test::TestFolderRoots roots;
    InitClientFolders();
    QWidget owner;
    TObjPropData data;
    data.Kind = 7;
    data.OwnerKey = {1, 2};
    TfrmDocFrame::TBinding binding;
    binding.PropData = &data;
    TfrmDocFrame* first = TfrmDocFrame::CreateEx(&owner, &owner, nullptr, binding, {});
    TfrmDocFrame* second = TfrmDocFrame::CreateEx(&owner, &owner, nullptr, binding, {});
    EXPECT_EQ(first->objectName(), "frmDocFrame1");
    EXPECT_EQ(second->objectName(), "frmDocFrame2");
}

}  // namespace
}  // namespace kx
