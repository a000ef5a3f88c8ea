// The objects window on a 3.x database: the root level without parameters,
// levels by themes while a theme is unchosen, and the System group's rows.
#include <gtest/gtest.h>

#include "client/core/records/record_keys.h"
#include "client/ui/objects/objects_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

class Objects3Server : public test::ObjectsServer {
protected:
    // The database assigns the keys on this schema, so tests look them up by name. std::stoll
    // throws if the query gives no number.
    TRPL_KEY KeyOf(const std::string& name) {
        return {std::stoll(IsqlValue("select rpl_guid_db from objects where name='" + name + "'")),
                std::stoll(IsqlValue("select rpl_guid_id from objects where name='" + name + "'"))};
    }
    // Matches by prefix, so "getObjectChildren" also catches "getObjectChildrenByThemes".
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : sent)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
};

TEST_P(Objects3Server, TheRootLevelGoesWithoutParametersInLevelOrder) {
    sent.clear();
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    const std::vector<std::string> levels = Lines("getObjectChildren");
    ASSERT_FALSE(levels.empty());
    // The trailing space is the separator before an empty parameter list.
    EXPECT_EQ(levels.front(), "getObjectChildren ");
    std::vector<std::string> expected;
    for (const std::string& name :
         IsqlValues("select name from objects where parent_objects_id is null and state_flag=0 and name in "
                    "('Alfa','Beta','Gama') order by level_index"))
        expected.push_back("Employee " + name);
    std::vector<std::string> top;
    // Other top-level objects are skipped, so the comparison covers just the three seeded names.
    // Their level indexes are Beta 1, Gama 2 and Alfa 3.
    for (const std::string& name : Level(*window, nullptr))
        if (name == "Alfa" || name == "Beta" || name == "Gama") top.push_back("Employee " + name);
    EXPECT_EQ(top, (std::vector<std::string>{"Employee Beta", "Employee Gama", "Employee Alfa"}));
    EXPECT_EQ(top, expected);
    // Smazaný shares level index 2 with Gama but is recycled, so it must have no node at all.
    EXPECT_EQ(window->FindNode(KeyOf("Smazaný")), nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(Objects3Server, WithAThemeUnchosenLevelsGoByThemes) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    session->LoadThemes();
    // The themes arrive with a later answer, so the list has to fill before its first entry is
    // read.
    ASSERT_TRUE(WaitUntil([&] { return session->Themes.ThemeCount() > 0; }));
    const TRPL_KEY theme = session->Themes.Themes()[0].Key;
    // Deselected before the expansion, since this choice decides which command asks for the level.
    session->Themes.FindTheme(theme)->Selected = false;
    const TRPL_KEY fifth = KeyOf("Pátý");
    PVirtualNode node = window->FindNode(fifth);
    ASSERT_NE(node, nullptr);
    sent.clear();
    streams.clear();
    window->vstTree->SetExpanded(node, true);
    ASSERT_TRUE(Settled(*window));
    // Because the prefix covers both commands, equality with a single line also proves that the
    // plain request was not sent.
    EXPECT_EQ(Lines("getObjectChildren"),
              std::vector<std::string>{"getObjectChildrenByThemes \"key=" + KeyToStr(fifth) + "\""});
    // The stream is an XML document in windows-1250 with both halves of the key as fields and at
    // least one record.
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(WellFormed(streams[0])) << streams[0];
    EXPECT_NE(streams[0].find("encoding=\"windows-1250\""), std::string::npos) << streams[0];
    EXPECT_NE(streams[0].find("<RPL_GUID_DB"), std::string::npos) << streams[0];
    EXPECT_NE(streams[0].find("<RPL_GUID_ID"), std::string::npos) << streams[0];
    EXPECT_NE(streams[0].find("<R>"), std::string::npos) << streams[0];
}

TEST_P(Objects3Server, TheSystemGroupHasSixRows) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    // The system edit page is selected before the node is focused, so that focusing loads this
    // page.
    window->SetDetailIndex(1);
    ASSERT_TRUE(Settled(*window));
    PVirtualNode node = window->FindNode(KeyOf("Pátý"));
    ASSERT_NE(node, nullptr);
    window->vstTree->SetFocusedNode(node);
    ASSERT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));
    PVirtualNode system = window->FindSysEditGroup(secSystem);
    ASSERT_NE(system, nullptr);
    // The 4.x schema shows ten rows in the same group.
    EXPECT_EQ(system->ChildCount(), 6u);
}

// Restricted to 3.x, which makes SeedStatements take its branch with the two-part replication
// keys.
INSTANTIATE_TEST_SUITE_P(Generations, Objects3Server, ::testing::Values(SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
