// 500 contacts of a store folder inserted as objects by "kxpim DIR sync"
// (the whole run over the client session: the setting, the range, the
// loading of the class and the folder, one list of writes per pair, the key and the
// stamp written back into each item) next to the same lists sent by a
// plain line client: the cost of the run's loading, round trips and store
// writes on top of the server's own work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/outlook/outlook_setting.h"
#include "client/core/outlook/outlook_sync_script.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "common/text/date_time_utils.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

using namespace kx;

constexpr int kContacts = 500;
constexpr int kRunClassBase = 10;  // one class per run, so no run sees the objects of another
// Must be at least the iteration count of BM_KxpimSyncInsert: its three iterations use classes 10,
// 11 and 12, and 13 is spare.
constexpr int kRunClasses = 4;
constexpr int kLineClass = 30;     // in no setting

// For class 10 the first line is "ClassKey=1;10". The numbers 101 and 102 are the property ids
// that Setup inserts, so the two places must agree. Each line ends in a line feed, which
// ContactSetting relies on.
std::string ClassMapping(int classId) {
    return "ClassKey=1;" + std::to_string(classId) + "\nIsCompany=0\nLastName=0,101\nFirstName=0,102\n";
}

TOutlSyncSetting ContactSetting(int classId) {
    TOutlSyncSetting setting;
    TNameValueLines lines;
    const std::string text = ClassMapping(classId);
    // Splits the text at its line feeds. The text must end with one: otherwise end would be npos,
    // end + 1 would wrap to 0 and the loop would start again from the beginning.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    setting.AddContactClass()->LoadFromStrings(lines);
    return setting;
}

// Only the two mapped fields are filled. The number in the first name makes the contacts distinct,
// as the last name is the same for all.
TContactItem BenchContact(int i) {
    TContactItem c;
    c.FirstName = "Jan" + std::to_string(i);
    c.LastName = "Novák";
    return c;
}

void Login(test::TLineClient& client, uint16_t port) {
    client.Connect(port);
    // The server speaks first; its line is read here so that the login gets its own reply.
    client.ReadLine();
    test::Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA");
}

struct Setup {
    test::TServerProcess server;
    std::string database;

    Setup() {
        database = test::CreateSchemaDatabase(server.Root());
        std::string sql =
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (101, 'Příjmení', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (102, 'Jméno', 0);\n";
        // The list becomes 30, 10, 11, 12, 13. Each class gets its own row and a link to both
        // properties, so the same mapping fits the kxpim runs and the line client.
        std::vector<int> classes{kLineClass};
        for (int i = 0; i < kRunClasses; ++i) classes.push_back(kRunClassBase + i);
        for (int id : classes) {
            const std::string c = std::to_string(id);
            sql += "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, " + c + ", 'Osoba " + c +
                   "', 0);\n"
                   "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, " + c + ", 101, '');\n"
                   "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, " + c + ", 102, '');\n";
        }
        // All inserts run as one script with a single COMMIT at the end, before the server is
        // started on the database.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run(sql + "COMMIT;\n");
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        if (!server.Start()) throw std::runtime_error(server.Error());
    }

    // The run's setting (one person class) and range (the whole store folder).
    std::string StoreSetting(int classId) {
        // Only contacts are switched on.
        TOutlSyncRange range;
        range.SyncContacts = true;
        range.ContactsOutlook = true;
        std::string settingStream, rangeStream;
        ContactSetting(classId).SaveToStream(settingStream);
        range.SaveToStream(rangeStream);
        test::TLineClient client;
        Login(client, server.Port());
        std::string reply = test::AskWithData(client, "1 setConfSection",
                                              OutlSyncSetConfParams(1, kOutlSyncSettingSection), settingStream);
        // Any reply without confUpdated is returned as it is, for the caller to show. An empty
        // string means that both sections were stored.
        if (reply.find("confUpdated") == std::string::npos) return reply;
        reply = test::AskWithData(client, "2 setConfSection", OutlSyncSetConfParams(1, kOutlSyncRangeSection), rangeStream);
        return reply.find("confUpdated") == std::string::npos ? reply : std::string();
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_KxpimSyncInsert(benchmark::State& state) {
    Setup& setup = TheSetup();
    int run = 0;
    for (auto _ : state) {
        // Storing the setting and writing 500 contact files is preparation; the clock runs again
        // only for the kxpim process.
        state.PauseTiming();
        // Each iteration uses up one class. Without this stop a fifth run would take class 14,
        // which Setup never inserts.
        if (run >= kRunClasses) {
            state.SkipWithError("no class left for another run");
            break;
        }
        const std::string stored = setup.StoreSetting(kRunClassBase + run++);
        // The folder is new in each iteration because a run writes the key and the stamp into its
        // items, and a used folder would hold contacts that already belong to objects.
        test::TempDir store;
        {
            // The inner block ends the store's life before kxpim opens the same folder from
            // another process.
            TOutlookOLEApplication outlook(std::make_unique<TPimFolderStore>(store.path()));
            outlook.Connect();
            for (int i = 0; i < kContacts; ++i) outlook.AddContact(BenchContact(i));
        }
        if (!stored.empty()) {
            state.SkipWithError(stored.c_str());
            break;
        }
        state.ResumeTiming();
        test::ProcessResult sync = test::RunProcess({KX_KXPIM, store.str(), "sync", "--port",
                                                     std::to_string(setup.server.Port()), "--alias", "main", "--user",
                                                     "SYSDBA", "--password", test::kListedPassword});
        // A zero exit code is not enough: the output must also begin with "Synchronised: 500." The
        // full stop belongs to the test, as without it 5000 would match too. Searching backwards
        // from position 0 compares the start of the output only.
        if (sync.exitCode != 0 || sync.output.rfind("Synchronised: " + std::to_string(kContacts) + ".", 0) != 0) {
            // The message is cut to 400 characters, since a failed run may print much more.
            state.SkipWithError(sync.output.substr(0, 400).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
// Wall time again, as kxpim and the server do the work outside this process.
BENCHMARK(BM_KxpimSyncInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Builds the scripts before the loop, so that only the login, the round trips and the server's
// work are timed. They come from the same contacts and the same mapping as the kxpim run, but for
// class 30, so the objects written here stay out of the classes the kxpim runs use.
void BM_LineClientSameScripts(benchmark::State& state) {
    Setup& setup = TheSetup();
    const TOutlSyncSetting setting = ContactSetting(kLineClass);
    std::vector<std::string> scripts;
    for (int i = 0; i < kContacts; ++i) {
        TSyncScriptInput in;
        in.Kind = oskContact;
        in.Class = setting.ContactClasses(0);
        in.Item = BenchContact(i);
        in.ClassKey = {1, kLineClass};
        in.SolId = 1;
        in.Stamp = TruncMilliseconds(Now());
        scripts.push_back(EncodeSyncScript(BuildObjectScript(in)));
    }
    // Each iteration logs in on a new connection and sends the same 500 scripts again.
    for (auto _ : state) {
        test::TLineClient client;
        Login(client, setup.server.Port());
        for (size_t i = 0; i < scripts.size(); ++i) {
            // Commands are numbered from 1, so script 0 goes out as "1 writeObjects" and the last
            // one as "500 writeObjects". Each reply is awaited before the next script is sent.
            const std::string reply = test::AskWithData(client, std::to_string(i + 1) + " writeObjects",
                                                        std::string(kSyncScriptDoneParams), scripts[i]);
            if (reply.find(" objectsWritten") == std::string::npos) {
                state.SkipWithError(reply.c_str());
                break;
            }
        }
    }
    // One script writes one contact, so the items are contacts, as in BM_KxpimSyncInsert.
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_LineClientSameScripts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
