// The user home page dialog against the real KxSrv4: its two selects run
// in the server's WIN1250 database in PXW_CSY order, groups hold their
// users, a user whose group row is missing stands at the top level, and
// only the solution's extended home page reports are offered.
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "client/ui/homepage/user_homepage_dialog.h"
#include "client/ui/homepage/hp_editor_server.h"

namespace kx {
namespace {

using test::WaitUntil;

// The fixture adds users and report templates to the database of the home page editor tests before
// the server is used. One test runs the two selects directly and checks their order, the other
// opens the dialog, waits for both answers and checks the user tree and the template list built
// from them.
class HomePageDialogs : public test::HomePageEditorServer {
protected:
    void PrepareDatabase() override {
        HomePageEditorServer::PrepareDatabase();
        // Each row covers one case. DANA and CENEK belong to OBCHOD, CYRIL names a group that has
        // no row, and SYS has no group and is a system account. Of the templates, 900 and 901 are
        // to be offered, 902 has another SPECIAL and 903 belongs to another solution.
        Isql({"INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('DANA', 'OBCHOD', 0, 'Dana')",
              "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CENEK', 'OBCHOD', 0, 'Čeněk')",
              "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CYRIL', 'NIKDO', 0, 'Cyril')",
              "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME, SYSTEM_FLAG) VALUES ('SYS', NULL, 0, "
              "'Systém', 1)",
              "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, TEMPLATE) VALUES (1, 900, "
              "'Ctvrt', 'rpt', 'HOMEX_CZ', 'Čtvrtletí', 'x')",
              "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, TEMPLATE) VALUES (1, 901, "
              "'Cesta', 'rpt', 'HOMEX_CZ', 'Cesta', 'x')",
              "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, TEMPLATE) VALUES (1, 902, "
              "'Plain', 'rpt', 'HOME_CZ', 'Obyčejná', 'x')",
              "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, TEMPLATE) VALUES (20, 903, "
              "'Jinde', 'rpt', 'HOMEX_CZ', 'Jinde', 'x')"});
    }
};

TEST_P(HomePageDialogs, TheSelectsRunInPxwCsyOrder) {
    // Čeněk stands right after Cyril and before Dana, as Č is a letter of its own after C in
    // Czech. Sorting by byte values would put it behind all names starting with a plain letter.
    EXPECT_EQ(IsqlValues("select name from (" + UserHomePageUsersSql() + ") where name is not null"),
              (std::vector<std::string>{"Cyril", "Čeněk", "Dana", "Database administrator", "Systém"}));
    // Obyčejná and Jinde are missing because of their SPECIAL and their solution. Domů is not
    // added here but comes from the base database.
    EXPECT_EQ(IsqlValues("select caption from (" + UserHomePageTemplatesSql(1) + ")"),
              (std::vector<std::string>{"Cesta", "Čtvrtletí", "Domů"}));
}

TEST_P(HomePageDialogs, TheDialogShowsGroupsWithTheirUsersAndTheSolutionsTemplates) {
    TfrmUserHomePage dialog;
    // The choices are set before the connection, because the dialog selects the matching rows
    // while it fills its lists.
    dialog.ChosenUser.UserName = "DANA";
    dialog.ChosenTemplate.Location = "Ctvrt";
    dialog.SetConnection(&rec);
    // An idle request state alone would also hold before anything was loaded, so the templates
    // must have arrived too.
    ASSERT_TRUE(WaitUntil([&] { return dialog.RequestState() == 0 && dialog.vstTemplates->count() > 0; }))
        << ::testing::PrintToString(sent);
    std::map<std::string, std::string> parents;
    std::vector<std::string> top;
    for (int i = 0; i < dialog.vstUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = dialog.vstUsers->topLevelItem(i);
        top.push_back(item->text(0).toStdString());
        // Two levels are enough, since users stand either under a group or at the top.
        for (int c = 0; c < item->childCount(); ++c)
            parents[item->child(c)->text(0).toStdString()] = item->text(0).toStdString();
    }
    // The group first, then the users without a group row of theirs, each in row order.
    ASSERT_GE(top.size(), 3u);
    EXPECT_EQ(top.front(), "OBCHOD");
    EXPECT_EQ(std::vector<std::string>(top.end() - 2, top.end()), (std::vector<std::string>{"CYRIL", "SYS"}))
        << ::testing::PrintToString(top);
    // A user missing from the tree yields an empty string from the map, so the comparison fails
    // with a readable message.
    EXPECT_EQ(parents["DANA"], "OBCHOD");
    EXPECT_EQ(parents["CENEK"], "OBCHOD");
    EXPECT_EQ(parents["SYSDBA"], "OBCHOD");
    // The image number is kept in an item role of its own, so it can be checked without comparing
    // pictures.
    const auto image = [&](int index) { return dialog.vstUsers->topLevelItem(index)->data(0, Qt::UserRole + 1).toInt(); };
    const int count = dialog.vstUsers->topLevelItemCount();
    EXPECT_EQ(image(count - 1), 88) << "a system account";
    EXPECT_EQ(image(0), 89) << "a group";
    EXPECT_EQ(image(count - 2), 90) << "a user";
    ASSERT_NE(dialog.vstUsers->currentItem(), nullptr);
    EXPECT_EQ(dialog.vstUsers->currentItem()->text(0), "DANA");
    ASSERT_EQ(dialog.vstTemplates->count(), 3);
    // Ctvrt was preset, and its caption Čtvrtletí is the second of Cesta, Čtvrtletí and Domů,
    // hence row 1.
    EXPECT_EQ(dialog.vstTemplates->currentRow(), 1);
    EXPECT_EQ(dialog.vstTemplates->item(2)->text(), "Domov") << "no description: the location";
    EXPECT_TRUE(dialog.sbOK->isEnabled());
    // Moving the current row is enough to update the chosen template; no button has to be pressed.
    dialog.vstTemplates->setCurrentRow(0);
    EXPECT_EQ(dialog.ChosenTemplate.Location, "Cesta");
    EXPECT_EQ(dialog.ChosenTemplate.Kind, 1);
}

INSTANTIATE_TEST_SUITE_P(Generations, HomePageDialogs, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
