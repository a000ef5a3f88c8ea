// The manager's options against the real KxSrv4: saving writes one row per
// option into the operative store's configuration, a new load reads them
// back, and stored texts are read as each option says.
#include <memory>

#include "common/templates/template_header.h"
#include "plugins/stockpad/model/material.h"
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


// Gives each test a manager that has finished loading and a way to put option rows straight into
// the database. Failures reported by any manager from Loaded gather in one list, which the waiting
// loops watch so that a failed save ends the wait at once.
class StockpadOptions : public test::StockpadServer {
protected:
    // A manager of the mode after its load.
    std::unique_ptr<TStockpadDM> Loaded(uint8_t mode) {
        // Loading runs on after StartLoading returns, so the handlers are set first and the wait
        // ends on either outcome.
        auto dm = std::make_unique<TStockpadDM>(mode, kSol);
        bool done = false;
        dm->OnLoaded = [&](TStockpadDM&) { done = true; };
        dm->OnFailed = [&](TStockpadDM&, const std::string& text) {
            failures.push_back(text);
            done = true;
        };
        dm->StartLoading();
        EXPECT_TRUE(WaitUntil([&] { return done; })) << ui.AllConsole();
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(failures.empty()) << failures.front();
        // Both handlers so far refer to the local flag, which is gone once this method returns.
        // They are replaced before the manager is handed out; the new failure handler touches only
        // the fixture's list.
        dm->OnLoaded = nullptr;
        dm->OnFailed = [this](TStockpadDM&, const std::string& text) { failures.push_back(text); };
        return dm;
    }
    // Replaces the row that has the same section and name, or adds one. The texts go into the
    // statement as they are, so they must not contain an apostrophe.
    void Store(const std::string& section, const std::string& name, const std::string& data) {
        Isql().Run("update or insert into conf_solution (sol_id, section, name, data) values (384, '" + section +
                   "', '" + name + "', '" + data + "') matching (sol_id, section, name);");
    }
    std::vector<std::string> failures;
};

// The text names an icon but no image index, so loading it asks the client. Call this only once
// the fixture has started the plug-in on its host.
std::unique_ptr<TObjectDB> MainStore() {
    auto store = std::make_unique<TObjectDB>();
    store->LoadFromText(
        "Object_Key_DB=384\r\nObject_Key_ID=-1001\r\nObject_Class_DB=384\r\nObject_Class_ID=-6\r\n"
        "Object_Icon_ID=-30\r\nObject_Name=Hlavní sklad\r\nObject_ClassesName=Sklad\r\n");
    return store;
}

TEST_F(StockpadOptions, SavedOptionsAreFiveRowsThatANewLoadReadsBack) {
    auto dm = Loaded(kModeIncoming);
    dm->Location = MainStore();
    TTemplateStorage storage;
    // The comma, blank and quotes have to come through the command's comma-separated parameter
    // text unchanged; the row read back below must hold exactly this.
    storage.Location = "Stockpad/Příjemka, \"A4\"";
    dm->Report = dm->Reports.Add(std::make_unique<TReport>(TTemplateHeader{}, storage));
    ASSERT_EQ(dm->GeneratorCount(), 2);
    dm->Generator = dm->GetGenerator(1);
    // Only the numbers are kept when this is saved: the "x" and the blanks go, leaving "-400,-401"
    // in the row.
    dm->ExPropIDs = "-400, x ,-401";
    dm->AllowPrice = false;
    int saved = 0;
    dm->OnSaved = [&](TStockpadDM&) { ++saved; };
    // Drops the commands of the load, so the log holds just what saving sends.
    test::gSent.clear();
    dm->SaveOptions();
    // Waiting for a failure too keeps a refused write from running into the timeout.
    ASSERT_TRUE(WaitUntil([&] { return saved > 0 || !failures.empty(); })) << ui.AllConsole();
    ASSERT_TRUE(failures.empty()) << failures.front();
    ASSERT_EQ(test::gSent.size(), 5u);
    EXPECT_EQ(test::gSent[0].Name, "setConfBin");
    EXPECT_EQ(test::gSent[0].Stream, dm->Location->SaveToText());
    EXPECT_EQ(test::gSent[4].Params,
              "sol_id=384,cfg=sol,dataset=0,bin=0,section=Stockpad,\"value=0\",name=allowprice");
    // The order makes the rows comparable by position. The location is stored as a binary value,
    // so its data column is null and its length in bytes is compared instead.
    const auto rows = Isql().Query(
        "select section, name, data, octet_length(data_binary) as bytes from conf_solution where sol_id=384 "
        "order by section, name;");
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::vector<std::string>> expected = {
        {"Stockpad", "allowprice", "0", "<null>"},
        {"Stockpad", "exprop", "-400,-401", "<null>"},
        {"Stockpad.Incoming", "generator", "384;-1031", "<null>"},
        {"Stockpad.Incoming", "location", "<null>", std::to_string(dm->Location->SaveToText().size())},
        {"Stockpad.Incoming", "report", "Stockpad/Příjemka, \"A4\"", "<null>"},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ((std::vector<std::string>{rows[i].at("SECTION"), rows[i].at("NAME"), rows[i].at("DATA"),
                                            rows[i].at("BYTES")}),
                  expected[i]);

    // From here the log shows only what the second manager's load asks for.
    test::gSent.clear();
    const auto again = Loaded(kModeIncoming);
    ASSERT_NE(again->Location, nullptr);
    EXPECT_EQ(again->Location->ObjectID, -1001);
    EXPECT_EQ(again->Location->Name, "Hlavní sklad");
    ASSERT_NE(again->Generator, nullptr);
    EXPECT_EQ(again->Generator->Name, "Příjemky");  // the generator query marks the stored one
    EXPECT_EQ(again->ExPropIDs, "-400,-401");
    EXPECT_FALSE(again->AllowPrice);
    EXPECT_EQ(again->Report, nullptr);  // the stored report is not offered any more
    // with the extended properties the load asks for their values too
    const std::vector<std::string> sent = SentLines();
    auto count = [&](const std::string& line) { return std::count(sent.begin(), sent.end(), line); };
    EXPECT_EQ(count("sqlSelect|" + ExPropsStatement("-400,-401")), 1);
    EXPECT_EQ(count("sqlSelect|" + PropertyValuesStatement(-400)), 1);  // the one of special kind 3
    EXPECT_EQ(count("sqlSelect|" + PropertyValuesStatement(-401)), 0);
    // Values are asked for with one statement per material, and below with one per material type,
    // each limited to the two chosen properties.
    for (const int32_t material : {-1011, -1012, -1013, -1014})
        EXPECT_EQ(count("sqlSelect|" + MaterialExPropsStatement(material, "-400,-401")), 1) << material;
    for (const int32_t type : {-105, -106, -107})
        EXPECT_EQ(count("sqlSelect|" + TypeClassPropsStatement(kSol, type, "-400,-401")), 1) << type;
    EXPECT_EQ(count("getTemplate|"), 0);
    ASSERT_EQ(again->ExProps.Count(), 2);
    const TPropertyDB* shade = again->FindExProp(-400);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->Values.Count(), 3);
    const auto* main = dynamic_cast<TObjectWithMaterial*>(again->GetDestination(1));
    ASSERT_NE(main, nullptr);
    const TMaterial* email = main->GetMaterial(0);
    ASSERT_EQ(email->ExPropCount(), 2);  // the deleted value is left out
    EXPECT_EQ(email->GetExProp(0)->Data, "Červená");
    // Compares addresses: loading the manager has tied the value to the very property object that
    // FindExProp returns, not to an equal copy.
    EXPECT_EQ(email->GetExProp(0)->Property, shade);
    const TMaterialType* paint = again->GetMaterialType(0);
    ASSERT_EQ(paint->Name, "Barva");
    EXPECT_EQ(paint->ExPropCount(), 2);
}

// The location goes into the section of the mode, Stockpad.Transfer, and the price option into the
// common section Stockpad. A manager for incoming goods loaded afterwards therefore has no
// location but does see the price switched off.
TEST_F(StockpadOptions, ATransferKeepsItsOwnSectionAndSharesTheCommonOnes) {
    auto transfer = Loaded(kModeTransfer);
    transfer->Location = MainStore();
    transfer->AllowPrice = false;
    bool saved = false;
    std::vector<std::string> progress;
    transfer->OnSaved = [&](TStockpadDM&) { saved = true; };
    transfer->OnProgress = [&](TStockpadDM&, const std::string& text) { progress.push_back(text); };
    test::gSent.clear();
    transfer->SaveOptions();
    ASSERT_TRUE(WaitUntil([&] { return saved || !failures.empty(); })) << ui.AllConsole();
    // no report, generator or extended properties: only location and allowprice are written
    EXPECT_EQ(SentLines(),
              (std::vector<std::string>{
                  "setConfBin|sol_id=384,cfg=sol,dataset=0,bin=1,section=Stockpad.Transfer,name=location",
                  "setConfValue|sol_id=384,cfg=sol,dataset=0,bin=0,section=Stockpad,\"value=0\",name=allowprice"}));
    // one text per command sent, none after the last reply
    EXPECT_EQ(progress, (std::vector<std::string>(2, "Probíhá ukládání nastavení...")));
    const auto income = Loaded(kModeIncoming);
    EXPECT_EQ(income->Location, nullptr);
    EXPECT_FALSE(income->AllowPrice);
}

TEST_F(StockpadOptions, StoredTextsAreReadAsEachOptionSays) {
    // Only the exact text "1" switches prices on; "true" and " 1" count as off. Without a row
    // prices are allowed, as the exprop cases show. In a list of ids, blanks are trimmed and parts
    // that are no number are dropped, so "1, x ,3" gives "1,3".
    const struct {
        const char* name;
        const char* data;
        std::string exPropIds;
        bool allowPrice;
    } cases[] = {
        {"allowprice", "1", "", true},      {"allowprice", "0", "", false},
        {"allowprice", "true", "", false},  {"allowprice", " 1", "", false},
        {"exprop", "1, x ,3", "1,3", true}, {"exprop", "x", "", true},
        {"exprop", " -401 ", "-401", true},
    };
    for (const auto& c : cases) {
        // Empties the configuration so that an option from the previous case cannot colour this
        // one.
        Isql().Run("delete from conf_solution;");
        Store("Stockpad", c.name, c.data);
        const auto dm = Loaded(kModeIncoming);
        EXPECT_EQ(dm->ExPropIDs, c.exPropIds) << c.name << "=" << c.data;
        EXPECT_EQ(dm->AllowPrice, c.allowPrice) << c.name << "=" << c.data;
    }
    // a location without an object id leaves the manager without one
    Store("Stockpad.Incoming", "location", "Object_Key_DB=384\r\nObject_Key_ID=0\r\nObject_Name=Nic");
    // Store writes the text column, but a location is kept in the binary one, so the text is moved
    // there to match what saving produces.
    Isql().Run("update conf_solution set data_binary=data, data=null where name='location';");
    EXPECT_EQ(Loaded(kModeIncoming)->Location, nullptr);
}

TEST_F(StockpadOptions, AFailedWriteEndsTheSavingWithAnError) {
    // This manager has no location, report, generator or property ids, so the price option is the
    // first and only command of the save.
    auto dm = Loaded(kModeIncoming);
    std::vector<std::string> errors;
    bool saved = false;
    dm->OnError = [&](TStockpadDM&, const std::string& text) { errors.push_back(text); };
    dm->OnSaved = [&](TStockpadDM&) { saved = true; };
    // a name longer than the configuration keeps
    test::gRewrite = [](const std::string& name, const std::string& params) {
        return name == "setConfValue" ? params + std::string(200, 'x') : params;
    };
    test::gSent.clear();
    dm->SaveOptions();
    ASSERT_TRUE(WaitUntil([&] { return !failures.empty(); })) << ui.AllConsole();
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors.size(), 1u);
    // One failure reaches both handlers with the same text.
    EXPECT_EQ(errors[0], failures[0]);
    EXPECT_FALSE(errors[0].empty());
    EXPECT_EQ(test::gSent.size(), 1u);  // nothing after the failed one
    // The step stays at the option whose write failed and does not move on.
    EXPECT_EQ(dm->SubStep, kOptionAllowPrice);
}

}  // namespace
}  // namespace kx::stockpad
