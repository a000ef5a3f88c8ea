/*
 * Lets a test step the scheduler pass by pass with no waiting for real dates. SetUp creates the
 * database and its list file; the test then stores tasks, may call UseSmtp, and calls Start, which
 * has to come before Tick. Each Tick fires the recorded callback and runs the shared io_context
 * until the worker's posted report has come back. After that the outcome is read from the
 * database, the log files and the delay the timer was last armed with.
 */
#pragma once
// A database listed for the scheduler, scheduled task templates stored in
// it, and a scheduler driven by the test: its timer records what it was
// armed with, its clock stands where the test puts it, and the worker's
// reports run when the test runs the io_context.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/protocol/server_db_list.h"
#include "common/text/date_time.h"
#include "common/text/time_utils.h"
#include "server/runtime/scheduler/server_scheduler.h"
#include "server/runtime/server_settings.h"
#include "support/direct_db.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/temp_dir.h"

namespace kx::test {

class TRecordingTimer : public TCheckTimer {
public:
    void Arm(int64_t ms, std::function<void()> tick) override {
        armed = ms;
        this->tick = std::move(tick);
    }
    // Only the delay is cleared; -1 stands for not armed, and the last tick callback stays stored.
    void Disarm() override { armed = -1; }
    int64_t armed = -1;
    std::function<void()> tick;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scheduler's log files of a server's log folder, one after another.
inline std::string SchedLogs(const std::filesystem::path& folder) {
    std::string text;
    // With an error code a folder that does not exist yet reads as empty, so a test can poll for
    // logs before the server has made it.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("KxSched_", 0) == 0) text += ReadWholeFile(e.path());
    return text;
}

// True once the check holds, within the wait.
template <class Check> bool PollFor(Check&& check, std::chrono::seconds wait = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more check after the deadline: a slow last round still counts, and a wait of zero still
    // checks once.
    return check();
}

class SchedDb : public ::testing::Test {
protected:
    void SetUp() override {
        database = CreateSchemaDatabase(dir.path());
        listFile = (dir / "conn_srv.xml").string();
        TSrvDatabaseEntry entry = FirebirdEntry("BAR", database);
        SaveServerDatabaseToFile(listFile, entry, "", "4050");
        saved = ServerSettings();
    }
    void TearDown() override {
        // The scheduler goes first, so it is gone before the settings of the process change back.
        scheduler.reset();
        SetServerSettings(saved);
    }

    void UseSmtp(const std::string& host) {
        TServerSettings settings = saved;
        const size_t colon = host.rfind(':');
        settings.Ini.SmtpServer = host.substr(0, colon);
        settings.Ini.SmtpPort = host.substr(colon + 1);
        settings.Ini.MailFrom = "sched@test.cz";
        SetServerSettings(settings);
    }

    // special: a wire date-time, or empty for NULL.
    void StoreTask(int id, const std::string& name, const std::string& document, const std::string& special = {},
                   int attributes = 0) {
        // Name and document are bound, so they may hold quotes; the date is put into the statement
        // as text, because it is either a quoted literal or the bare word NULL.
        DirectOn(database, [&](TPlatform& p) {
            ExecBound(p,
                      "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE, ATTRIBUTES, SPECIAL) "
                      "values (0, " + std::to_string(id) + ", :N, 'sht', :T, " + std::to_string(attributes) + ", " +
                          (special.empty() ? "NULL" : "'" + special + "'") + ")",
                      {{"N", name}, {"T", document}});
        });
    }

    // isql-fb's rows of a select on the database.
    std::vector<IsqlRow> Isql(const std::string& select) {
        return FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + ";");
    }

    std::string Special(int id) {
        // A NULL date comes back as the text NULL, which keeps it apart from a missing row.
        const auto rows = Isql("select coalesce(SPECIAL, 'NULL') as S from TEMPLATES where SOL_ID = 0 and "
                                     "TEMPLATE_ID = " + std::to_string(id));
        return rows.empty() ? "<no row>" : rows[0].at("S");
    }

    void Start(const std::string& at) {
        now = DEF_DateTimeFormatToDateTime(at);
        TSchedulerContext context;
        context.ListFile = listFile;
        context.Worker.LogFolder = (dir / "Logs").string();
        context.Worker.DataFolder = (dir / "DATA").string() + "/";
        context.Worker.LangID = "CZ";
        context.Worker.Clock = [this] { return now; };
        context.Post = [this](std::function<void()> call) { asio::post(io, std::move(call)); };
        auto recording = std::make_unique<TRecordingTimer>();
        // The plain pointer is taken before the move, which leaves recording empty.
        timer = recording.get();
        context.Timer = std::move(recording);
        scheduler = std::make_unique<TServerScheduler>(std::move(context));
    }

    // One tick and the check it starts, until the worker has reported.
    void Tick() {
        ASSERT_NE(timer->armed, -1) << "the timer is not armed";
        // Cleared before the callback runs, so a value found afterwards was set by this pass and
        // is not left from the one before.
        timer->armed = -1;
        timer->tick();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (scheduler->Busy() && std::chrono::steady_clock::now() < deadline) {
            // An io_context that ran out of work stays stopped, and run_for would return at once
            // without the restart.
            io.restart();
            io.run_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(scheduler->Busy()) << "the check did not end";
    }

    std::string LogText() {
        std::string text;
        for (const auto& e : std::filesystem::directory_iterator(dir / "Logs")) text += ReadWholeFile(e.path());
        return text;
    }

    // The body goes in as raw XML, unescaped. The default language equals the LangID that Start
    // sets.
    static std::string Task(const std::string& body, const std::string& plan = "B001WeekYear12:00",
                            const std::string& lang = "CZ") {
        return "<SCHED_TASK langid=\"" + lang + "\"><PLAN>" + plan + "</PLAN>" + body + "</SCHED_TASK>";
    }

    TempDir dir;
    std::string database, listFile;
    TServerSettings saved;
    asio::io_context io;
    TDateTime now = 0;
    TRecordingTimer* timer = nullptr;
    // Declared last and so destroyed first, while the io_context and the clock value its callbacks
    // use still exist.
    std::unique_ptr<TServerScheduler> scheduler;
};

}  // namespace kx::test
