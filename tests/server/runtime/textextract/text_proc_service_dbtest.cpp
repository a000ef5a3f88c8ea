// The text extraction service's cycle: the first tick after the start
// delay, the pause after the last database, the line of an empty list.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "server/runtime/scheduler/sched_fixture.h"
#include "server/runtime/textextract/server_text_proc.h"

namespace kx::test {
namespace {

class TextProcService : public SchedDb {
protected:
    void StartService() {
        TTextProcContext context;
        context.ListFile = listFile;
        context.ServerIni = (dir / "ProductSrv.ini").string();
        context.LogFolder = (dir / "Logs").string();
        context.Post = [this](std::function<void()> call) { asio::post(io, std::move(call)); };
        auto recording = std::make_unique<TRecordingTimer>();
        timer = recording.get();
        context.Timer = std::move(recording);
        context.StartDelayMs = 1500;
        service = std::make_unique<TServerTextProc>(std::move(context));
    }
    void TickService() {
        ASSERT_NE(timer->armed, -1);
        timer->armed = -1;
        timer->tick();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (service->Busy() && std::chrono::steady_clock::now() < deadline) {
            io.restart();
            io.run_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(service->Busy());
    }
    void TearDown() override {
        service.reset();
        SchedDb::TearDown();
    }
    std::unique_ptr<TServerTextProc> service;
};

TEST_F(TextProcService, CyclesPauseAfterTheLastDatabase) {
    DirectSql(database, "insert into PROPERTIES (PROPERTY_ID, NAME, KIND) values (-5, 'Note', 0)");
    DirectSql(database, "insert into CONF_OP_TXT (PROPERTY_ID) values (-5)");
    DirectSql(database,
              "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) select min(OBJECT_ID), -5, 'Text' from OBJECTS");
    StartService();
    EXPECT_EQ(timer->armed, 1500);
    ASSERT_NO_FATAL_FAILURE(TickService());
    EXPECT_EQ(timer->armed, 351000);
    EXPECT_NE(LogText().find("   DbAlias: BAR: 1 inserted, 0 updated, 0 deleted"), std::string::npos) << LogText();
    EXPECT_EQ(DirectValue(database, "select DATA_TXT from OBJECT_PROPS_TXT"), "Text");
}

TEST_F(TextProcService, AnEmptyListSaysSo) {
    std::ofstream(listFile) << "<CONNECTIONS><CONNECTION server=\"localhost\"/></CONNECTIONS>";
    StartService();
    ASSERT_NO_FATAL_FAILURE(TickService());
    EXPECT_EQ(timer->armed, 351000);
    EXPECT_NE(LogText().find(" no active database " + listFile), std::string::npos) << LogText();
}

}  // namespace
}  // namespace kx::test
