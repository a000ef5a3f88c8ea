// The saving list of writes run by the real KxSrv4 on a database of the
// operative store: it makes the documents with their number, time, items
// and relations and writes the stock figures and the counter (as isql-fb
// reads them); when another save changed a figure or the counter since
// loading, the list fails and writes nothing.
#include <gtest/gtest.h>

#include "common/text/code_pages.h"
#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"
#include "plugins/stockpad_movements/stockpad_stock_fixture.h"
#include "support/fb_test_db.h"

namespace kx::stockpad {
namespace {

using kx::test::AskWithData;

// Sends scripts straight to the server over the line protocol, without the plug-in, and counts in
// the database what came of them.
class StockpadMovementsServer : public test::StockServer {
protected:
    // The loaded figures in the script come from the sample file, not from the database. A run
    // succeeds as long as the database still agrees with the sample. The leading 1 numbers the
    // request and comes back at the start of the reply.
    std::string Run(kx::test::TLineClient& client, const std::string& sample) {
        test::TScriptInput input = test::ReadScriptInput(Sample(sample));
        return AskWithData(client, "1 writeObjects", "", test::ScriptOf(input));
    }
    // Counts two document classes together, so a document made in the wrong one of them would show
    // up here as well.
    std::string Documents() { return Count("objects where csol_id=384 and class_id in (-354, -355) and object_id>0"); }
    std::string Items() { return Count("objects where class_id=-358 and object_id>0"); }
    void ExpectRefused(const std::function<void()>& between, const std::string& documentsAfter,
                       const std::string& message);
};

TEST_P(StockpadMovementsServer, AnIncomeMakesDocumentsItemsAndRelationsAndWritesTheFigures) {
    const std::string reply = Run(admin, "income_save.json");
    // A search backwards from position 0 can match only at the start, so this tests the prefix.
    ASSERT_EQ(reply.rfind("1 objectsWritten", 0), 0u) << reply;
    EXPECT_EQ(Documents(), "2");
    EXPECT_EQ(Items(), "4");
    // Relations -4 and -5 tie a document to its source and its destination, one of each for the
    // two documents. Relation -85 ties an item to the destination material, one for each of the
    // four items.
    for (const auto& [relation, count] : std::map<std::string, std::string>{{"-4", "2"}, {"-5", "2"}, {"-85", "4"}})
        EXPECT_EQ(NewRelations(relation), count) << relation;
    // Both documents bring goods into the same store, so both -5 relations end at it.
    EXPECT_EQ(Count("object_rels r join objects o on o.object_id=r.object_id_to where r.relation_id=-5 and o.object_id=" +
                    ids["601"]),
              "2");
    // Stock: 10 at 3 with 10 at 5 and 5 at 4 in is 25 at 4.
    EXPECT_EQ(Prop(ids["701"], -17), "25");
    // The average price is (10*3 + 10*5 + 5*4) / 25 = 100 / 25 = 4.
    EXPECT_EQ(Prop(ids["701"], -19), "4");
    EXPECT_EQ(Prop(ids["702"], -17), "6");
    // The new material under the store, its name as it was typed.
    const auto made = Rows("select o.object_id as ID, o.name as NAME from objects o join object_tree t on "
                           "t.object_id=o.object_id where t.parent_id=" + ids["601"] +
                           " and o.class_id=-106 and o.object_id not in (" + ids["701"] + "," + ids["702"] + ");");
    // Whatever lies under the store besides the two known materials must be the one this save
    // made.
    ASSERT_EQ(made.size(), 1u);
    // The name holds a quote, a percent sign, the end mark of a CDATA section and something that
    // looks like a script variable. It must arrive unchanged, neither cut short nor replaced by a
    // value.
    EXPECT_EQ(made[0].at("NAME"), "Matice 'A' 5% ]]> $SOL_ID");
    EXPECT_EQ(Prop(made[0].at("ID"), -17), "3");
    EXPECT_EQ(Prop(made[0].at("ID"), -19), "1.25");
    // Numbers, times, names and the counter.
    const auto documents = Rows("select o.object_id as ID, o.name as NAME from objects o where o.class_id=-354 "
                                "and o.object_id>0 order by o.name;");
    // Ordering by name puts P0008/2 in the first row, which the checks by index below depend on.
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].at("NAME"), "č. P0008/2");
    // Property -2 holds the bare number; the object's name is the same number with its prefix in
    // front.
    EXPECT_EQ(Prop(documents[0].at("ID"), -2), "P0008/2");
    EXPECT_EQ(Prop(documents[1].at("ID"), -2), "P0009/2");
    EXPECT_EQ(Prop(documents[0].at("ID"), -3), "2026-03-14 09:30:00");
    EXPECT_EQ(Prop(documents[0].at("ID"), -1, "EXTENSION"), "html");
    // Both documents are placed under the location given in the sample.
    EXPECT_EQ(Count("object_tree where parent_id=" + ids["400"]), "2");
    // The counter started at 7 and two documents were numbered, so it ends at 9, the last number
    // used.
    EXPECT_EQ(Prop(generator, -86, "EXTENSION"), "9");
}

TEST_P(StockpadMovementsServer, ATransferRelatesItsItemsToBothMaterials) {
    const std::string reply = Run(admin, "transfer_save.json");
    ASSERT_EQ(reply.rfind("1 objectsWritten", 0), 0u) << reply;
    // Relation -84 points at the source material and is found here because a transfer item has
    // one; the new material in the other store gets the -85.
    EXPECT_EQ(NewRelations("-84", " and object_id_to=" + ids["701"]), "1");
    EXPECT_EQ(NewRelations("-85"), "1");
    EXPECT_EQ(NewRelations("-4", " and object_id_to=" + ids["601"]), "1");
    EXPECT_EQ(NewRelations("-5", " and object_id_to=" + ids["602"]), "1");
    // The transfer moves 4 of the 10 pieces, so 6 stay here and 4 appear in the other store.
    EXPECT_EQ(Prop(ids["701"], -17), "6");
    const auto made = Rows("select o.object_id as ID from objects o join object_tree t on t.object_id=o.object_id "
                           "where t.parent_id=" + ids["602"] + ";");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Prop(made[0].at("ID"), -17), "4");
    // The price goes along with the goods: the copy takes over 3 from the source material.
    EXPECT_EQ(Prop(made[0].at("ID"), -19), "3");
}

// The manager loaded the figures and the counter; then something changed
// them before its script ran: the script fails with message and nothing of
// it is written.
void StockpadMovementsServer::ExpectRefused(const std::function<void()>& between, const std::string& documentsAfter,
                                            const std::string& message) {
    test::TScriptInput loaded = test::ReadScriptInput(Sample("income_save.json"));
    // The script is finished before between() runs, so the loaded values in it are out of date by
    // the time it is sent.
    const std::string script = test::ScriptOf(loaded);
    const std::string materials = Count("objects where class_id=-106");
    between();
    // Read after between() and not before, since the refused script must leave what the other
    // change made, not the starting figures.
    const std::string figure = Prop(ids["701"], -17), counter = Prop(generator, -86, "EXTENSION");
    const std::string reply = AskWithData(admin, "1 writeObjects", "", script);
    EXPECT_EQ(reply.rfind("1 commandFail", 0), 0u) << reply;
    EXPECT_NE(reply.find(Utf8ToCp1250(message)), std::string::npos) << reply;  // the wire's code page
    EXPECT_EQ(Documents(), documentsAfter);
    EXPECT_EQ(Prop(ids["701"], -17), figure);
    EXPECT_EQ(Prop(generator, -86, "EXTENSION"), counter);
    // If the other change was a whole save, its four items are there; if it was a plain update,
    // there are none.
    EXPECT_EQ(Items(), documentsAfter == "0" ? "0" : "4");
    // Compared only when no other save ran, as a second user's save adds a material of its own and
    // raises the count.
    if (documentsAfter == "0") EXPECT_EQ(Count("objects where class_id=-106"), materials);
}

TEST_P(StockpadMovementsServer, ASecondUsersSaveBetweenLoadAndSaveMakesTheSaveFail) {
    ExpectRefused(
        [this] {
            kx::test::TLineClient other;
            // The second user has a connection of his own, as a second client would.
            LogIn(other, "main", "sysdba", "");
            const std::string first = Run(other, "income_save.json");
            // A failed assertion leaves just this lambda, and ExpectRefused then carries on with
            // its own checks.
            ASSERT_EQ(first.rfind("1 objectsWritten", 0), 0u) << first;
        },
        "2", "Číselná řada");
}

TEST_P(StockpadMovementsServer, ACounterThatMovedSinceLoadingMakesTheSaveFail) {
    // The script expects the counter at 7 and finds 12, so it is refused even though the stock
    // figures still match.
    ExpectRefused([this] { Sql("UPDATE OBJECT_PROPS SET EXTENSION='12' WHERE PROPERTY_ID=-86"); }, "0",
                  "Číselná řada");
}

TEST_P(StockpadMovementsServer, AStockFigureThatChangedSinceLoadingMakesTheSaveFail) {
    // The figure of 702 is changed, and the message must name that material. ExpectRefused also
    // looks at 701, whose own figure still matches, which shows that the rest of the list is not
    // written either.
    ExpectRefused([this] { Sql("UPDATE OBJECT_PROPS SET DATA='11' WHERE PROPERTY_ID=-17 AND OBJECT_ID=" + ids["702"]); },
                  "0", "Podložka");
}

TEST_P(StockpadMovementsServer, AClerkSavesAnIncomeWithHisRights) {
    const int materials = std::stoi(Count("objects where class_id=-106"));
    const std::string reply = Run(clerk, "income_save.json");
    ASSERT_EQ(reply.rfind("1 objectsWritten", 0), 0u) << reply;
    EXPECT_EQ(Documents(), "2");
    EXPECT_EQ(Items(), "4");
    EXPECT_EQ(NewRelations("-85"), "4");
    EXPECT_EQ(Prop(ids["701"], -17), "25");
    EXPECT_EQ(Prop(generator, -86, "EXTENSION"), "9");
    // The income brings one material the store did not have, so the clerk's right to add it is
    // exercised as well.
    EXPECT_EQ(Count("objects where class_id=-106"), std::to_string(materials + 1));
}

// The clerk lacks one right the save needs: the server refuses the list
// and nothing of it is written.
TEST_P(StockpadMovementsServer, AClerkWithoutARightTheSaveNeedsWritesNothing) {
    const struct {
        const char* why;
        std::string rights;
    } cases[] = {
        {"documents of the class", "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES "
                                   "('BOB', 384, -354, 0)"},
        {"a material's figures", "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_UPDATE) VALUES ('BOB', " +
                                     ids["702"] + ", 0)"},
    };
    // Read once for both cases, which works because neither of them may write anything.
    const std::string materials = Count("objects where class_id=-106");
    for (const auto& c : cases) {
        // Removes the denial of the previous case, so that the refusal can come only from the
        // right under test.
        Sql("DELETE FROM SECURITY_CLASSES");
        Sql("DELETE FROM SECURITY_OBJECTS");
        Sql(c.rights);
        const std::string reply = Run(clerk, "income_save.json");
        EXPECT_EQ(reply.rfind("1 commandFail", 0), 0u) << c.why << ": " << reply;
        EXPECT_NE(reply.find("Access denied"), std::string::npos) << c.why << ": " << reply;
        EXPECT_EQ(Documents(), "0") << c.why;
        EXPECT_EQ(Items(), "0") << c.why;
        EXPECT_EQ(Count("objects where class_id=-106"), materials) << c.why;
        // The starting values, 10 in stock and the counter at 7, show that no earlier write of the
        // list stayed behind.
        EXPECT_EQ(Prop(ids["701"], -17), "10") << c.why;
        EXPECT_EQ(Prop(generator, -86, "EXTENSION"), "7") << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, StockpadMovementsServer, ::testing::Values(kx::test::SchemaGeneration::V4),
                         kx::test::GenerationName);

}  // namespace
}  // namespace kx::stockpad
