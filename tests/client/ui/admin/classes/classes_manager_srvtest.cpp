// The classes manager's tree against the real server: the database root,
// solution groups with their captions, classes of solution 0 in their own
// group, and the solution filter.
#include <gtest/gtest.h>

#include "client/core/caches/picture_list.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"

#include <QComboBox>

#include <algorithm>

#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/classes/solution_catalogue.h"
#include "classes_manager_server.h"

namespace kx {
namespace {

// Checks the classes tree as the window fills it: solution groups under the database root, classes
// under the groups, and further children only after LoadChildren. The filter tests change the
// combo box and read the groups back through Groups(), which reports hidden groups too. The image
// tests ask the tree's cell callback directly, and one test without the fixture covers the
// solution catalogue.
class ClassesManagerTree : public test::ClassesManagerServer {
protected:
    // The captions of the groups under the root, shown or hidden.
    std::vector<std::pair<std::string, bool>> Groups() const {
        // Hidden groups stay in the result with false, so a filtered group can be told from one
        // that is not in the tree.
        std::vector<std::pair<std::string, bool>> groups;
        for (PVirtualNode n = window->vstTree->GetFirstChild(root()); n; n = window->vstTree->GetNextSibling(n))
            groups.emplace_back(window->vstTree->Text(n, -1), n->Visible);
        return groups;
    }
};

TEST_P(ClassesManagerTree, GroupsHoldTheTopClassesOfTheirSolutions) {
    // The root asks for every top class of the database.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "getClassChildren "), sent.end());
    using G = std::vector<std::pair<std::string, bool>>;
    // The window's solution 1 has no filter entry: "vše" is chosen and every group shows.
    EXPECT_EQ(Groups(), (G{{"Skupina typů 0", true}, {"Skupina typů 1", true}, {"Skupina typů 20", true}}));
    PVirtualNode juncture = window->vstTree->GetFirstChild(root());
    ASSERT_NE(window->NodeData(juncture), nullptr);
    // A group row carries its solution's id with the class id -9998, so its key differs from those
    // of the classes below it.
    EXPECT_EQ(window->NodeData(juncture)->Data.Key, (TRPL_KEY{0, -9998}));
    EXPECT_EQ(ChildNames(juncture), (std::vector<std::string>{"Spoj"}));
    PVirtualNode own = window->vstTree->GetNextSibling(juncture);
    EXPECT_EQ(ChildNames(own), (std::vector<std::string>{"Odd", "Person"}));
    // The children of a class come on request, under it.
    PVirtualNode person = window->FindNode({1, 1});
    ASSERT_NE(person, nullptr);
    window->LoadChildren(person);
    ASSERT_TRUE(test::WaitUntil([&] { return !window->Loading(person); }));
    // The request names the parent's key, while the root's request above has no parameter.
    EXPECT_EQ(sent.back(), "getClassChildren \"key=1,1\"");
    EXPECT_EQ(ChildNames(person), (std::vector<std::string>{"Employee"}));
}

TEST_P(ClassesManagerTree, SolutionFilterListsOnlyOwnSolutionsAndShowsTheirGroups) {
    QComboBox* filter = window->cmbSol;
    std::vector<std::string> entries;
    for (int i = 0; i < filter->count(); ++i) entries.push_back(filter->itemText(i).toStdString());
    // Ids up to 16 are not offered.
    EXPECT_EQ(entries, (std::vector<std::string>{"vše", "0 - Spojené objekty", "20 - Other"}));
    using G = std::vector<std::pair<std::string, bool>>;
    // The combo box signals the change within this call, so the groups can be read at once without
    // waiting. Index 1 is the entry for solution 0.
    filter->setCurrentIndex(1);
    EXPECT_EQ(Groups(), (G{{"Skupina typů 0", true}, {"Skupina typů 1", false}, {"Skupina typů 20", false}}));
    filter->setCurrentIndex(2);
    EXPECT_EQ(Groups(), (G{{"Skupina typů 0", false}, {"Skupina typů 1", false}, {"Skupina typů 20", true}}));
    // Filtering only hides groups, so "vše" brings them back without loading the tree again.
    filter->setCurrentIndex(0);
    EXPECT_EQ(Groups(), (G{{"Skupina typů 0", true}, {"Skupina typů 1", true}, {"Skupina typů 20", true}}));
}

TEST_P(ClassesManagerTree, RootShowsTheDatabaseImageAndClassesTheSessionsIcons) {
    const auto image = [&](PVirtualNode node) { return window->vstTree->OnGetCellData(node, -1, Qt::DecorationRole); };
    ASSERT_EQ(image(root()).typeId(), QMetaType::QIcon);
    // Copies of one QIcon share their cache key, so equal keys prove that it is the same image.
    EXPECT_EQ(image(root()).value<QIcon>().cacheKey(), frmDM().ilStates.Image(siDatabaseRoot).cacheKey());
    PVirtualNode group = window->vstTree->GetFirstChild(root());
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(image(group).isValid()) << "a solution group has no image";
    PVirtualNode person = window->FindNode({1, 1});
    ASSERT_NE(person, nullptr);
    // A reference into the tree's own node data, so the new index is what the callback reads next.
    TClassData& data = window->NodeData(person)->Data;
    data.ImageIndex = list.FindByConnection(&rec, true)->GetSmallImages().Add(MakeIcoPicture(16, 0x00FF00));
    ASSERT_EQ(image(person).typeId(), QMetaType::QIcon);
    // Samples the middle of the 16 by 16 icon. Pure green reads the same in RGB and BGR order, so
    // the check does not depend on it.
    EXPECT_EQ(image(person).value<QIcon>().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 0xFF, 0));
}

TEST(ClassesManagerTest, CatalogueWithoutEntryGivesEmptyFields) {
    // The fields are filled beforehand so that a lookup which left them untouched would be
    // noticed.
    TSolution entry;
    entry.SolId = 7;
    entry.ShortCode = "x";
    EXPECT_FALSE(FindSolutionInfo(20, entry));
    EXPECT_EQ(entry.SolId, 0);
    EXPECT_EQ(entry.ShortCode, "");
    EXPECT_EQ(entry.Mark1, 0);
    // Without a catalogue entry the caption is built from the solution's id.
    EXPECT_EQ(SolutionGroupCaption(20), "Skupina typů 20");
}

INSTANTIATE_TEST_SUITE_P(ClassesManager, ClassesManagerTree, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
