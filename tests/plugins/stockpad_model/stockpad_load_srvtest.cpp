// The manager's loading sequence against the real KxSrv4 and the fixture
// solution: the commands of each mode in the order of its transitions, the
// objects they fill, a failing command that ends the sequence, a manager
// that goes away with a command in flight, and the statements themselves
// against what isql-fb reads.
#include <memory>

#include "common/language/language_manager.h"
#include "common/xml/xml_rows.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad/model/stockpad_options.h"
#include "plugins/stockpad/model/stockpad_statements.h"
#include "stockpad_server_fixture.h"

namespace kx::stockpad {
namespace {

using kx::test::WaitUntil;
using test::kSol;
using test::SentLines;


// Joins lines for failure messages. Long statements are cut at 160 characters so that the message
// stays readable; shorter lines come out whole.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line.substr(0, 160) + "\n";
    return text;
}

// Collects what a manager reports. The callbacks hold a pointer to this object, so it must outlive
// the manager; as a fixture member it does, while the managers are locals of the tests. Nothing
// resets the counts, so a second load adds to them.
struct TEvents {
    int loaded = 0, saved = 0;
    std::vector<std::string> errors, failures, progress;

    void Bind(TStockpadDM& dm) {
        dm.OnLoaded = [this](TStockpadDM&) { ++loaded; };
        dm.OnSaved = [this](TStockpadDM&) { ++saved; };
        dm.OnError = [this](TStockpadDM&, const std::string& text) { errors.push_back(text); };
        dm.OnFailed = [this](TStockpadDM&, const std::string& text) { failures.push_back(text); };
        dm.OnProgress = [this](TStockpadDM&, const std::string& text) { progress.push_back(text); };
    }
};

// Builds the form in which SentLines gives a command: its name, a bar and the parameters. The
// helpers below wrap it so that the expected lists read like the sequence itself.
std::string Get(const char* name, const std::string& params) { return std::string(name) + "|" + params; }
std::string Sql(const std::string& statement) { return Get("sqlSelect", statement); }
std::string Option(uint8_t option, uint8_t mode) { return Get("getConf", OptionReadParams(option, mode, kSol)); }

// What every mode asks before the stores.
std::vector<std::string> Opening(uint8_t mode) {
    // Ten commands when no option is stored; with a stored report one more comes after the first
    // option. The tests calculate with this length, so a new command here changes their sums. At
    // the end Hlavní sklad (-1001) goes before Dílna (-1002), and Prázdný sklad is not asked about
    // because it has nothing below it.
    return {Get("getTemplateHeaders", ReportHeadersParams(mode, kSol, LanguageManager().GetLangID())),
            Option(kOptionReport, mode),
            Sql(UserStatement()),
            Option(kOptionLocation, mode),
            Option(kOptionAllowPrice, mode),
            Sql(GeneratorsStatement(mode, kSol)),
            Option(kOptionExProp, mode),
            Sql(StoresStatement(kSol)),
            // the stores that have something below them, the last listed first
            Sql(StoreMaterialsStatement(kSol, -1001)),
            Sql(StoreMaterialsStatement(kSol, -1002))};
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
std::vector<std::string> Names(const TObjectList<TObjectDB>& list) {
    std::vector<std::string> names;
    for (const TObjectDB* object : list) names.push_back(object->Name);
    return names;
}

class StockpadLoad : public test::StockpadServer {
protected:
    // Returns when the load has either finished or failed, so a failure does not have to wait for
    // the timeout. The manager is handed back in both cases and the caller must check events to
    // see which it was.
    std::unique_ptr<TStockpadDM> LoadMode(uint8_t mode) {
        auto dm = std::make_unique<TStockpadDM>(mode, kSol);
        events.Bind(*dm);
        dm->StartLoading();
        EXPECT_TRUE(WaitUntil([&] { return events.loaded > 0 || !events.failures.empty(); })) << ui.AllConsole();
        return dm;
    }
    TEvents events;
};

TEST_F(StockpadLoad, IncomeAsksForEachPhaseInTurnAndFillsTheLists) {
    const auto dm = LoadMode(kModeIncoming);
    ASSERT_EQ(events.loaded, 1) << Lines(events.errors) << Lines(SentLines());
    // An option that was never stored is reported through OnError but does not stop the sequence.
    // That is why failures is empty here while errors has four entries at the end of the test.
    EXPECT_TRUE(events.failures.empty());
    std::vector<std::string> expected = Opening(kModeIncoming);
    // After the stores, income asks for the material types, then the suppliers, then the materials
    // of those suppliers that have some. Only one of the four has, so one command for -1021
    // follows.
    for (const std::string& line : {Sql(MaterialTypesStatement(kSol)), Sql(SuppliersStatement(kSol)),
                                    Sql(SupplierMaterialsStatement(kSol, -1021))})
        expected.push_back(line);
    EXPECT_EQ(SentLines(), expected);
    EXPECT_EQ(dm->Operation, 0);
    EXPECT_EQ(dm->UserName, "Database administrator");
    EXPECT_EQ(Names(dm->Destinations), (std::vector<std::string>{"Dílna", "Hlavní sklad", "Prázdný sklad"}));
    // In this mode the stores are held by this list alone, so it deletes them. The transfer test
    // shows the other case.
    EXPECT_TRUE(dm->Destinations.OwnsObjects());
    EXPECT_EQ(Names(dm->Sources), (std::vector<std::string>{"Adam Stavitel", "Barvy a laky", "Poznámka ke skladu", "Železářství Novák"}));
    // The list holds base objects, so the cast also proves that a store was made. Index 1 is the
    // second name checked above.
    auto* main = dynamic_cast<TStore*>(dm->GetDestination(1));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->MaterialCount(), 2);  // the partner below the store is no material
    EXPECT_EQ(main->GetMaterial(0)->Name, "Email");
    // 5.5 has an exact binary form, so comparing without a tolerance is sound.
    EXPECT_EQ(main->GetMaterial(0)->Quantity, 5.5L);
    EXPECT_EQ(main->GetMaterial(1)->Name, "Šroub");
    EXPECT_EQ(main->GetMaterial(1)->Price, 3.0L);
    EXPECT_EQ(main->GetMaterial(1)->ExPropCount(), 0);  // no extended properties are stored
    EXPECT_EQ(dynamic_cast<TStore*>(dm->GetDestination(0))->MaterialCount(), 2);  // the material below a material too
    auto* novak = dynamic_cast<TSupplier*>(dm->GetSource(3));
    ASSERT_NE(novak, nullptr);
    EXPECT_EQ(novak->Town, "Brno");
    EXPECT_EQ(novak->MaterialCount(), 3);
    EXPECT_FALSE(dynamic_cast<TSupplier*>(dm->GetSource(1))->HasMaterials);  // its only relation is deleted
    ASSERT_EQ(dm->MaterialTypeCount(), 3);
    EXPECT_EQ(dm->GetMaterialType(0)->Name, "Barva");
    ASSERT_EQ(dm->GeneratorCount(), 2);
    EXPECT_EQ(dm->GetGenerator(1)->Name, "Příjemky");
    EXPECT_EQ(dm->GetGenerator(1)->Value, 11);
    // Listing the generators does not choose one, even after a complete load.
    EXPECT_EQ(dm->Generator, nullptr);
    ASSERT_EQ(dm->ReportCount(), 1);  // the package's income report, not chosen yet
    EXPECT_EQ(dm->GetReport(0)->Storage.Location, "Prijemka");
    EXPECT_EQ(dm->Report, nullptr);
    EXPECT_TRUE(dm->AllowPrice);
    EXPECT_EQ(dm->Location, nullptr);
    // four options were never written
    EXPECT_EQ(events.errors, (std::vector<std::string>{"Nebylo načteno nastavení: report",
                                                       "Nebylo načteno nastavení: location",
                                                       "Nebylo načteno nastavení: allowprice",
                                                       "Nebylo načteno nastavení: exprop"}));
    // The first and last texts show that progress was reported from the opening command to the
    // final one.
    EXPECT_EQ(events.progress.front(), "Probíhá načítání tiskových sestav...");
    EXPECT_EQ(events.progress.back(), "Probíhá načítání materiálů dodavatele...");
}

// CLERK, no administrator, in the group CLERKS that may not read the empty
// store, the paint supplier nor the enamel in the main store.
class StockpadLoadClerk : public StockpadLoad {
protected:
    std::string LoginUser() const override { return "CLERK"; }
    // Rights are refused to the group, not to the user, so the test passes only if the membership
    // is followed. The user is written with "update or insert", which works whether or not the row
    // already exists.
    std::string SeedScript() const override {
        std::string script =
            "insert into security_users (user_name, flag_group, name) values ('CLERKS', 1, 'Clerks');\n"
            "update or insert into security_users (user_name, group_name, flag_group, name) values ('CLERK', "
            "'CLERKS', 0, 'Skladník') matching (user_name);\n";
        // The three identifiers are the store, the supplier and the material in the order of the
        // comment above the class. A row with r_select 0 takes away the right to read that object.
        for (const char* hidden : {"-1003", "-1022", "-1012"})
            script += "insert into security_objects (user_name, object_id, r_select) values ('CLERKS', " +
                      std::string(hidden) + ", 0);\n";
        // Without the commit the server, which has its own connection, would not see the rows.
        return script + "commit;\n";
    }
};

TEST_F(StockpadLoadClerk, IncomeListsOnlyWhatTheUserAndHisGroupMayRead) {
    const auto dm = LoadMode(kModeIncoming);
    ASSERT_EQ(events.loaded, 1) << Lines(events.errors) << Lines(SentLines());
    EXPECT_TRUE(events.failures.empty());
    EXPECT_EQ(dm->UserName, "Skladník");
    // Compared with the administrator's load, the stores drop from 3 to 2, the suppliers from 4 to
    // 3 and the materials of the main store from 2 to 1. Generators and material types stay at 2
    // and 3.
    EXPECT_EQ(Names(dm->Destinations), (std::vector<std::string>{"Dílna", "Hlavní sklad"}));
    EXPECT_EQ(Names(dm->Sources), (std::vector<std::string>{"Adam Stavitel", "Poznámka ke skladu", "Železářství Novák"}));
    auto* main = dynamic_cast<TStore*>(dm->GetDestination(1));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->MaterialCount(), 1);
    EXPECT_EQ(main->GetMaterial(0)->Name, "Šroub");
    EXPECT_EQ(dm->GeneratorCount(), 2);
    EXPECT_EQ(dm->MaterialTypeCount(), 3);
}

TEST_F(StockpadLoad, TransferEndsAfterTheStoresAndSharesThem) {
    const auto dm = LoadMode(kModeTransfer);
    ASSERT_EQ(events.loaded, 1) << Lines(events.errors) << Lines(SentLines());
    // Nothing follows the opening commands, because source and destination are the same stores.
    EXPECT_EQ(SentLines(), Opening(kModeTransfer));
    // Both lists hold the same pointers, as the loop below checks. If each of them owned its
    // objects, every store would be deleted twice.
    EXPECT_FALSE(dm->Destinations.OwnsObjects());
    ASSERT_EQ(dm->SourceCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dm->GetSource(i), dm->GetDestination(i));
    EXPECT_EQ(dm->MaterialTypeCount(), 0);
    // Generators are filtered by mode: income gets two, transfer only this one.
    ASSERT_EQ(dm->GeneratorCount(), 1);
    EXPECT_EQ(dm->GetGenerator(0)->Name, "Převodky");
}

TEST_F(StockpadLoad, DistributionAsksForTheCustomersAndTheirMaterials) {
    const auto dm = LoadMode(kModeDistribution);
    ASSERT_EQ(events.loaded, 1) << Lines(events.errors) << Lines(SentLines());
    std::vector<std::string> expected = Opening(kModeDistribution);
    // Distribution reverses the roles, with the stores as sources and the partners as
    // destinations, so the customers are asked for instead of material types and suppliers.
    expected.push_back(Sql(CustomersStatement(kSol)));
    expected.push_back(Sql(CustomerMaterialsStatement(kSol, -1023)));
    EXPECT_EQ(SentLines(), expected);
    EXPECT_EQ(Names(dm->Sources), (std::vector<std::string>{"Dílna", "Hlavní sklad", "Prázdný sklad"}));
    ASSERT_EQ(dm->DestinationCount(), 4);  // every partner class object
    auto* customer = dynamic_cast<TCustomer*>(dm->GetDestination(0));
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->Name, "Adam Stavitel");
    ASSERT_EQ(customer->MaterialCount(), 1);
    EXPECT_EQ(customer->GetMaterial(0)->ObjectID, -1013);
}

TEST_F(StockpadLoad, AFailedStoresRequestEndsWithAnErrorAndKeepsWhatWasRead) {
    // Replaces only the stores statement, found by comparing the whole text, and lets the other
    // commands through unchanged. The server then fails for real in the middle of the sequence.
    test::gRewrite = [](const std::string&, const std::string& params) {
        return params == StoresStatement(kSol) ? std::string("select no_such_column from objects") : params;
    };
    const auto dm = LoadMode(kModeIncoming);
    EXPECT_EQ(events.loaded, 0);
    ASSERT_EQ(events.failures.size(), 1u);
    // Firebird turns unquoted names into capitals, so its message has the column in upper case.
    EXPECT_NE(events.failures[0].find("NO_SUCH_COLUMN"), std::string::npos) << events.failures[0];
    // A failure that ends the sequence goes to both callbacks, with the same text.
    EXPECT_EQ(events.errors.back(), events.failures[0]);
    // The record holds the statement as the manager asked for it, not the replaced one.
    EXPECT_EQ(SentLines().back(), Sql(StoresStatement(kSol)));
    EXPECT_EQ(dm->Step, 7);  // stopped in the state of the failed command
    // What came before the failed command stays: the generators are there, the stores are not.
    EXPECT_EQ(dm->GeneratorCount(), 2);
    EXPECT_EQ(dm->DestinationCount(), 0);
    // Eight of the ten opening commands were sent. The two for the materials of the stores depend
    // on the missing reply.
    EXPECT_EQ(test::gSent.size(), Opening(kModeIncoming).size() - 2);
}

TEST_F(StockpadLoad, ALoadAgainStartsOverFromEmptyLists) {
    const auto dm = LoadMode(kModeIncoming);
    ASSERT_EQ(events.loaded, 1) << Lines(events.errors) << Lines(SentLines());
    const size_t first = test::gSent.size();
    dm->Load();
    ASSERT_TRUE(WaitUntil([&] { return events.loaded == 2; })) << ui.AllConsole();
    // Twice the count means that the second load repeats the full sequence. The lists then have 3
    // and 4 entries, not 6 and 8, so they were emptied first.
    EXPECT_EQ(test::gSent.size(), 2 * first);
    EXPECT_EQ(dm->DestinationCount(), 3);
    EXPECT_EQ(dm->SourceCount(), 4);
}

TEST_F(StockpadLoad, NoReplyReachesAManagerThatWentAway) {
    auto dm = std::make_unique<TStockpadDM>(kModeIncoming, kSol);
    events.Bind(*dm);
    dm->StartLoading();
    // The first command goes out inside StartLoading, before any event is handled, so its reply is
    // still to come when the manager is destroyed on the next line.
    ASSERT_EQ(test::gSent.size(), 1u);
    dm.reset();
    // a later command of the connection is answered after the dropped one
    struct TOwn {
        int answers = 0;
        void OnAnswer(TPrcResponse&) { ++answers; }
    } own;
    // This requester uses the same connection, and its command is sent after the dropped one. Once
    // its answer has arrived, the earlier reply has passed too, so the checks below do not come
    // too early.
    const std::string id = rec.Socket->RegisterRequester("TfrmTest: frm", 0, MakeHandler<&TOwn::OnAnswer>(&own), {});
    manager.SendCommand(rec.Socket.get(), "getDateTime", "", id);
    ASSERT_TRUE(WaitUntil([&] { return own.answers > 0; })) << ui.AllConsole();
    ASSERT_TRUE(WaitUntil([&] { return !ServerCommander().Registered(); }));
    // The count is still the manager's single command: the late reply neither continued the
    // sequence nor reached a callback. The one progress text dates from before the manager went
    // away.
    EXPECT_EQ(test::gSent.size(), 1u);
    EXPECT_TRUE(events.errors.empty());
    EXPECT_TRUE(events.progress.size() == 1u);
}

// A report offered for income documents, stored as the chosen one.
class StockpadLoadReport : public StockpadLoad {
protected:
    std::string SeedScript() const override {
        // The transfer report is there to be filtered out, since the load below is for income. The
        // second row stores Prijemka as the chosen report, which adds the fetch of its template.
        return "insert into templates (sol_id, template_id, name, extension, caption, productid, special, template) "
               "values (384, -2, 'Prevodka', 'rpt', 'Převodka', 'KARTEX', '_Stockpad.Transfer', '<REPORT/>');\n"
               "insert into conf_solution (sol_id, section, name, data) values (384, 'Stockpad.Incoming', 'report', "
               "'Prijemka');\ncommit;\n";
    }
};

TEST_F(StockpadLoadReport, TheStoredReportIsFetchedBeforeTheUser) {
    const auto dm = LoadMode(kModeIncoming);
    ASSERT_EQ(events.loaded, 1) << Lines(events.errors) << Lines(SentLines());
    ASSERT_EQ(dm->ReportCount(), 1);  // only the one of the mode
    // The chosen report points at the entry in the list and is not a separate copy.
    ASSERT_EQ(dm->Report, dm->GetReport(0));
    EXPECT_EQ(dm->Report->Storage.Location, "Prijemka");
    EXPECT_EQ(dm->Report->Kind, "xsl");
    const std::vector<std::string> sent = SentLines();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[1], Option(kOptionReport, kModeIncoming));
    // The template is fetched as soon as the option names it, so the user statement moves from the
    // third place to the fourth.
    EXPECT_EQ(sent[2], Get("getTemplate", ReportTemplateParams(dm->Report->Header, dm->Report->Storage, kSol)));
    EXPECT_EQ(sent[3], Sql(UserStatement()));
    // Fourteen commands: the ten opening ones, the template, the material types, the suppliers and
    // the materials of one supplier.
    EXPECT_EQ(sent.size(), Opening(kModeIncoming).size() + 4);
    EXPECT_TRUE(dm->WorkStack.empty());
}

// The rows of a DATASET reply as isql-fb lists them: column -> text, a
// column the row leaves out or marks null as isql-fb's null.
std::vector<kx::test::IsqlRow> DatasetRows(const std::string& stream, const std::vector<kx::test::IsqlRow>& like) {
    // The column names come from the first expected row, because a reply may leave out a null
    // column and so cannot name them all. With no expected rows each reply row becomes an empty
    // map, which still makes the counts differ.
    std::vector<kx::test::IsqlRow> rows;
    const TXmlRows doc = XmlStreamFirstNode(stream);
    for (XmlNode row = doc.First; row; row = row.nextSibling()) {
        kx::test::IsqlRow values;
        // The conditional gives a copy of the row, and the loop keeps that copy alive until it
        // ends.
        for (const auto& [name, value] : like.empty() ? kx::test::IsqlRow{} : like.front()) {
            const XmlNode column = row.child(name);
            values[name] = column && column.attr("isNull") != "1" ? column.text() : "<null>";
        }
        rows.push_back(values);
    }
    return rows;
}

TEST_F(StockpadLoad, EveryStatementReturnsTheRowsIsqlReads) {
    // The properties whose values are asked for, in the comma-separated form that the statements
    // take.
    const std::string ids = "-400,-401";
    const struct {
        const char* label;
        std::string statement;
        size_t rows;
    } cases[] = {
        {"user", UserStatement(), 1},
        {"generators", GeneratorsStatement(kModeIncoming, kSol), 2},
        {"properties", ExPropsStatement(ids), 2},
        {"values", PropertyValuesStatement(-400), 3},
        {"stores", StoresStatement(kSol), 3},
        {"store materials", StoreMaterialsStatement(kSol, -1001), 2},
        {"material values", MaterialExPropsStatement(-1012, ids), 2},
        {"types", MaterialTypesStatement(kSol), 3},
        {"type values", TypeClassPropsStatement(kSol, -107, ids), 2},
        {"suppliers", SuppliersStatement(kSol), 4},
        {"supplier materials", SupplierMaterialsStatement(kSol, -1021), 3},
        {"customers", CustomersStatement(kSol), 4},
        {"customer materials", CustomerMaterialsStatement(kSol, -1023), 1},
    };
    for (const auto& c : cases) {
        TTCPCommand reply;
        // Waits for the reply, so each case is finished before the next one starts. An error from
        // the server ends the test with the label of the case.
        ASSERT_TRUE(ServerCommander().ExecCommand("sqlSelect", c.statement, "", reply))
            << c.label << ": " << reply.ReplyText;
        // isql-fb runs a statement only when it ends with a semicolon, which the statement
        // builders do not add.
        const std::vector<kx::test::IsqlRow> expected = Isql().Query(c.statement + ";");
        // The fixed count keeps two empty results from passing as equal.
        EXPECT_EQ(expected.size(), c.rows) << c.label;
        EXPECT_EQ(DatasetRows(reply.ReplyStream, expected), expected) << c.label << "\n" << reply.ReplyStream;
    }
}

}  // namespace
}  // namespace kx::stockpad
