// The manager's sequence without a server: a command that cannot go out
// ends it at once; and how stored option texts are read.
#include <gtest/gtest.h>

#include "fake_client_requests.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad/model/stockpad_options.h"

namespace kx::stockpad {
namespace {

TEST(StockpadLoadOffline, WithoutAConnectionTheLoadEndsAtOnceWithAnError) {
    test::TFakeClientRequests::Bind();
    TStockpadDM dm(kModeIncoming, kStockpadSolutionID);
    std::vector<std::string> errors, failures, progress;
    int loaded = 0;
    dm.OnError = [&](TStockpadDM&, const std::string& text) { errors.push_back(text); };
    dm.OnFailed = [&](TStockpadDM&, const std::string& text) { failures.push_back(text); };
    dm.OnProgress = [&](TStockpadDM&, const std::string& text) { progress.push_back(text); };
    dm.OnLoaded = [&](TStockpadDM&) { ++loaded; };
    dm.StartLoading();
    EXPECT_EQ(errors, (std::vector<std::string>{"Příkaz serveru selhal: getTemplateHeaders"}));
    EXPECT_EQ(failures, errors);
    EXPECT_TRUE(progress.empty());  // nothing is in progress after the failure
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(dm.Operation, 1);
    EXPECT_EQ(dm.Step, 3);
    test::TFakeClientRequests::Unbind();
}

// Every failure reply ends the sequence with its error; offline, a command
// sent after it would fail at once and report a second error.
TEST(StockpadLoadOffline, EveryFailureReplyEndsTheSequenceWithItsError) {
    const struct {
        const char* reply;
        const char* text;
        const char* error;
        TStateToken state;
    } cases[] = {
        {"commandFail", "Column unknown", "Column unknown", {1, 7, 0}},
        {"commandWarning", "Careful", "Careful", {1, 12, 0}},
        {"sqlTxtFailed", "Syntax", "Syntax", {1, 8, 0}},
        {"getConfFailed", "\"err=lock conflict\",sol_id=384,name=report", "lock conflict", {1, 16, 1}},
        {"setConfFailed", "\"err=access denied\",sol_id=384,name=exprop", "access denied", {2, 19, 3}},
        {"setConfFailed", "", "Příkaz serveru selhal: setConfValue", {2, 19, 4}},
    };
    test::TFakeClientRequests::Bind();
    for (const auto& c : cases) {
        TStockpadDM dm(kModeIncoming, kStockpadSolutionID);
        std::vector<std::string> errors, failures;
        int done = 0;
        dm.OnError = [&](TStockpadDM&, const std::string& text) { errors.push_back(text); };
        dm.OnFailed = [&](TStockpadDM&, const std::string& text) { failures.push_back(text); };
        dm.OnLoaded = dm.OnSaved = [&](TStockpadDM&) { ++done; };
        TTCPCommand reply;
        reply.Name = "setConfValue";
        reply.ReplyName = c.reply;
        reply.ReplyText = c.text;
        dm.CommandDone(c.state, reply);
        EXPECT_EQ(errors, (std::vector<std::string>{c.error})) << c.reply;
        EXPECT_EQ(failures, errors) << c.reply;
        EXPECT_EQ(done, 0) << c.reply;
        EXPECT_EQ(dm.Step, c.state.Step) << c.reply;
    }
    test::TFakeClientRequests::Unbind();
}

// A reply of getConf without an error is an option never written: the load
// reports it and goes on (offline the next command fails).
TEST(StockpadLoadOffline, AnOptionNeverWrittenLetsTheLoadGoOn) {
    test::TFakeClientRequests::Bind();
    TStockpadDM dm(kModeIncoming, kStockpadSolutionID);
    std::vector<std::string> errors;
    dm.OnError = [&](TStockpadDM&, const std::string& text) { errors.push_back(text); };
    TTCPCommand reply;
    reply.Name = "getConf";
    reply.ReplyName = "getConfFailed";
    reply.ReplyText = "\"err=\",sol_id=384,cfg=sol,dataset=0,bin=1,section=Stockpad.Incoming,name=location";
    dm.CommandDone({1, 16, 0}, reply);
    EXPECT_EQ(errors, (std::vector<std::string>{"Nebylo načteno nastavení: location",
                                                "Příkaz serveru selhal: getConf"}));
    EXPECT_EQ(dm.SubStep, 4);  // allowprice was asked for next
    test::TFakeClientRequests::Unbind();
}

// Saving: without a report nothing is sent and the sequence fails with the
// reason; a reply to the script ends it with OnSaved still in step 20, then idle.
TEST(StockpadSaveOffline, SavingFailsWithoutAReportAndEndsWithOnSavedAfterTheScript) {
    test::TFakeClientRequests::Bind();
    TStockpadDM dm(kModeTransfer, kStockpadSolutionID);
    std::vector<std::string> failures;
    std::vector<int> savedInStep;
    dm.OnFailed = [&](TStockpadDM&, const std::string& text) { failures.push_back(text); };
    dm.OnSaved = [&](TStockpadDM& sender) { savedInStep.push_back(sender.Step); };
    dm.Save();
    EXPECT_EQ(failures, (std::vector<std::string>{"Není vybrána tisková sestava, nic nebylo uloženo."}));
    EXPECT_TRUE(savedInStep.empty());
    EXPECT_EQ(dm.Step, 18);
    const size_t asked = test::TFakeClientRequests::Instance().types.size();
    EXPECT_EQ(asked, 0u) << "no report was rendered";

    TTCPCommand reply;
    reply.Name = "writeObjects";
    reply.ReplyName = "objectsWritten";
    dm.CommandDone({2, 18, 0}, reply);
    EXPECT_EQ(savedInStep, (std::vector<int>{20}));
    EXPECT_EQ(dm.Operation, 0);
    EXPECT_EQ(dm.Step, 0);
    test::TFakeClientRequests::Unbind();
}

// A report chosen after the load asks for its template and reads the reply
// while idle; a generator stored as the mode's is selected and numbers the
// documents there are.
TEST(StockpadSaveOffline, AReportChosenLaterFetchesItsTemplateAndAStoredGeneratorNumbers) {
    test::TFakeClientRequests::Bind();
    TStockpadDM dm(kModeTransfer, kStockpadSolutionID);
    TTemplateHeader header;
    header.Name = "Převodka";
    TReport* report = dm.Reports.Add(std::make_unique<TReport>(header, TTemplateStorage{}));
    std::vector<std::string> errors;
    dm.OnError = [&](TStockpadDM&, const std::string& text) { errors.push_back(text); };
    dm.Operation = 2;  // as the saved options leave it
    dm.Step = 19;
    dm.SelectReport(report);
    EXPECT_EQ(dm.Report, report);
    EXPECT_EQ(errors, (std::vector<std::string>{"Příkaz serveru selhal: getTemplate"}));  // offline
    ASSERT_EQ(dm.Top(), report);  // what the reply of the request reads
    TTCPCommand reply;
    reply.Name = "getTemplate";
    reply.ReplyName = "getTemplate";
    reply.ReplyStream = "<REPORT><MAIN kind=\"xsl\"/></REPORT>";
    dm.CommandDone({0, 4, 0}, reply);
    EXPECT_EQ(report->Kind, "xsl");
    EXPECT_EQ(dm.Step, 0);
    EXPECT_TRUE(dm.WorkStack.empty());

    auto store = std::make_unique<TStore>();
    TStore* added = dm.Sources.Add(std::move(store));
    dm.Destinations.AddReference(added);
    dm.GetMoveableFor(added, added);
    reply = {};
    reply.Name = "sqlSelect";
    reply.ReplyName = "sqlSelect";
    reply.ReplyStream = "<DATASET><R><SOL_ID>384</SOL_ID><OBJECT_ID>-1033</OBJECT_ID><CSOL_ID>384</CSOL_ID>"
                        "<CLASS_ID>-357</CLASS_ID><NAME>Převodky</NAME>"
                        "<PRED>T</PRED><HODNOTA>3</HODNOTA><SELECTED>1</SELECTED></R></DATASET>";
    dm.CommandDone({1, 2, 0}, reply);
    ASSERT_NE(dm.Generator, nullptr);
    EXPECT_TRUE(dm.Generator->Selected);
    EXPECT_EQ(dm.GetMoveable(0)->Number, "T4");
    test::TFakeClientRequests::Unbind();
}

// The documents go before the stores whose materials their items refer to:
// a freed item gives its quantity back to a material that still exists.
TEST(StockpadSaveOffline, ALoadAgainFreesTheDocumentsBeforeTheStores) {
    struct TWatchedMaterial : TMaterial {
        std::vector<int>* documentsLeft = nullptr;
        const TStockpadDM* manager = nullptr;
        ~TWatchedMaterial() override { documentsLeft->push_back(manager->MoveableCount()); }
    };
    test::TFakeClientRequests::Bind();
    std::vector<int> documentsLeft;
    TStockpadDM dm(kModeTransfer, kStockpadSolutionID);
    TStore* stores[2];
    for (TStore*& store : stores) {
        store = dm.Sources.Add(std::make_unique<TStore>());
        dm.Destinations.AddReference(store);
        auto material = std::make_unique<TWatchedMaterial>();
        material->Quantity = 10;
        material->documentsLeft = &documentsLeft;
        material->manager = &dm;
        store->AddMaterial(std::move(material));
    }
    TMovement* item =
        dm.GetMoveableFor(stores[0], stores[1])->GetMovement(stores[0]->GetMaterial(0), stores[1]->GetMaterial(0));
    item->SetQuantityAndPrice(4, 1);
    ASSERT_EQ(static_cast<double>(stores[0]->GetMaterial(0)->Quantity), 6.0);
    dm.Load();  // offline the new load ends at once; the lists are empty
    EXPECT_EQ(documentsLeft, (std::vector<int>{0, 0}));
    EXPECT_EQ(dm.SourceCount(), 0);
    test::TFakeClientRequests::Unbind();
}

TEST(StockpadOptionsText, ExtendedPropertyIdsKeepTheIntegerEntries) {
    const std::pair<const char*, const char*> cases[] = {
        {"1, x ,3", "1,3"}, {" -400 ,-401", "-400,-401"}, {"", ""},          {"x", ""},
        {"1,,2", "1,2"},    {"+7", "7"},                  {"99999999999", ""}, {"1;2", ""},
        {"2.5,4", "4"},
    };
    for (const auto& [stored, ids] : cases) EXPECT_EQ(NormalizeExPropIDs(stored), ids) << stored;
}

TEST(StockpadOptionsText, AValueIsTheRootTextOrTheStoredBytes) {
    EXPECT_EQ(OptionValueFromStream("<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATA><![CDATA[ 1]]></DATA>"),
              " 1");
    EXPECT_EQ(OptionValueFromStream("<DATA/>"), "");
    const std::string location = "Object_Key_DB=384\r\nObject_Key_ID=-1001\r\n";
    EXPECT_EQ(OptionValueFromStream(location), location);
}

TEST(StockpadOptionsText, WritesQuoteTheValueWhole) {
    EXPECT_EQ(OptionWriteParams(kOptionReport, kModeTransfer, 384, "a,\"b\""),
              "sol_id=384,cfg=sol,dataset=0,bin=0,section=Stockpad.Transfer,\"value=a,\"\"b\"\"\",name=report");
    EXPECT_EQ(OptionReadParams(kOptionLocation, kModeDistribution, 384),
              "sol_id=384,cfg=sol,dataset=0,bin=1,section=Stockpad.Distributing,name=location");
}

}  // namespace
}  // namespace kx::stockpad
