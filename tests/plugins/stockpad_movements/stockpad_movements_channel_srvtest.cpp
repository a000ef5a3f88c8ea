// SaveData through the plug-in's command channel and the client's own
// connection to the real KxSrv4: the script's reply comes back to the
// saving manager, a save is made whole, and a second save of the same
// loaded figures fails with the reason and writes nothing.
#include <gtest/gtest.h>

#include "plugins/plugin_host_start.h"
#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "plugins/stockpad/model/stockpad_save_data.h"
#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"
#include "plugins/stockpad_movements/stockpad_report_client.h"
#include "plugins/stockpad_movements/stockpad_stock_fixture.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"
#include "support/qt/qt_wait.h"

namespace kx::stockpad {
namespace {

// Puts a logged-in client connection and the plug-in on a test host on top of the StockServer
// fixture. SaveData then travels the same way as in the running client, and the tests compare its
// reply with what the database holds.
class StockpadMovementsChannel : public test::StockServer {
protected:
    StockpadMovementsChannel() : manager(&ui) {}

    void SetUp() override {
        test::StockServer::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the login would go on with no usable server.
        if (HasFatalFailure()) return;
        kx::test::QtApp();
        ASSERT_TRUE(kx::test::LoginOnLoopback(manager, rec, server.Port(), "main", kPassword)) << ui.AllConsole();
        SetConnectionsManager(&manager);
        reports.folder = temp.path();
        // Request 0 is answered with the head lines of the live connection, the rest by the report
        // client. A request it does not know throws instead of getting an empty answer.
        mainWindow.Answer = [this](int32_t type, const std::string& request) {
            std::string answer;
            if (type == 0) AppendConnectionHeadLines(&rec, answer);
            else if (!reports.Answer(type, request, answer)) throw std::runtime_error("not asked in these tests");
            return answer;
        };
        // Comes after the answer function is set, so no request of the plug-in can find the host
        // without one.
        kx::test::StartPlugInOnHost(mainWindow);
        ServerCommander().ResetConnection();
    }
    // Takes back the global pointers to mainWindow and manager, which are members here and die
    // with the fixture. The commander is disconnected first, while both still exist.
    void TearDown() override {
        ServerCommander().Disconnect();
        ServerCommander().ResetConnection();
        InitPlugInSupport();
        SetAppMainRequestHost(nullptr);
        SetConnectionsManager(nullptr);
    }

    // SaveData on the manager; the reply to the script.
    TTCPCommand Save(TStockpadDM& saving) {
        // The callback fills this local, so Save stays in the wait until a reply name has come. If
        // none comes, the empty reply also fails the name checks of the caller.
        TTCPCommand reply;
        SaveData(saving, [&reply](TTCPCommand& command) { reply = command; });
        EXPECT_TRUE(kx::test::WaitUntil([&] { return !reply.ReplyName.empty(); })) << ui.AllConsole();
        return reply;
    }
    // Reads the sample anew on each call, so two managers start from equal loaded figures but
    // share no state.
    std::unique_ptr<TStockpadDM> Loaded() {
        test::TScriptInput input = test::ReadScriptInput(Sample("income_save.json"));
        TTemplateStorage storage;
        storage.Location = "Stockpad\\prijem.rpt";
        TReport* report = input.Manager->Reports.Add(std::make_unique<TReport>(TTemplateHeader{}, storage));
        report->TemplateText = "<TEMPLATE/>";
        report->Kind = "xsl";
        input.Manager->Report = report;
        input.Manager->UserName = "SYSDBA";
        // The move is needed: a member of a local variable is not moved implicitly on return, and
        // a unique_ptr cannot be copied.
        return std::move(input.Manager);
    }

    kx::test::TempDir temp;
    test::TReportClient reports;
    // Declared before manager, which takes its address in the constructor, so it is built earlier
    // and destroyed later.
    kx::test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TAppMainRequestHost mainWindow;
};

TEST_P(StockpadMovementsChannel, ASaveComesBackDoneAndASecondSaveOfTheSameFiguresFails) {
    // Both are loaded before either is saved. After the first save the counter has gone from 7 to
    // 9, while second still carries 7 as its loaded value.
    const std::unique_ptr<TStockpadDM> first = Loaded(), second = Loaded();
    const TTCPCommand done = Save(*first);
    EXPECT_EQ(done.ReplyName, "objectsWritten") << done.ReplyText;
    EXPECT_EQ(Count("objects where class_id=-354 and object_id>0"), "2");
    const auto attached = Rows("select p.extension as EXT, octet_length(p.data_binary) as BYTES from object_props p "
                               "join objects o on o.object_id=p.object_id where o.class_id=-354 and o.object_id>0 and "
                               "p.property_id=-1;");
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(attached[0].at("EXT"), "html");
    // Both sides count bytes, not characters, so accented letters in the report do not upset the
    // comparison.
    EXPECT_EQ(attached[0].at("BYTES"), std::to_string(first->GetMoveable(0)->DocumentHtml.size()));

    const TTCPCommand failed = Save(*second);
    EXPECT_EQ(failed.ReplyName, "commandFail");
    // The text is compared as it stands, as the reply reaches the plug-in already converted; the
    // tests that talk to the server directly convert it to the wire's code page first.
    EXPECT_NE(failed.ReplyText.find("Číselná řada"), std::string::npos) << failed.ReplyText;
    // Still the two documents of the first save, so the refused one left none behind.
    EXPECT_EQ(Count("objects where class_id=-354 and object_id>0"), "2");
    EXPECT_EQ(Prop(ids["701"], -17), "25");
    EXPECT_EQ(second->MoveableCount(), 2) << "the documents stay";
}

// Supplies the parameter the TEST_P cases run with; a further schema generation would be added to
// this list of values.
INSTANTIATE_TEST_SUITE_P(Generations, StockpadMovementsChannel, ::testing::Values(kx::test::SchemaGeneration::V4),
                         kx::test::GenerationName);

}  // namespace
}  // namespace kx::stockpad
