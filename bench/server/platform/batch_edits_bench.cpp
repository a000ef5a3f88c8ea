// Batch edits of 1,000 objects through the data platform (rights check per
// object, one transaction) next to the same UPDATEs run straight through
// libfbclient in one transaction: a rename by a counted pattern and a class
// change (the platform's goes through the class-change procedure).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fbclient/fb_direct.h"
#include "server/platform/objects/batch_objects.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace {

constexpr int kObjects = 1000;

struct Fixture {
    kx::test::TempDir dir;
    std::string path;
    kx::TPlatform platform;
    std::vector<int64_t> ids;
    std::string keys;

    Fixture() {
        path = kx::test::CreateSchemaDatabase(dir.path());
        std::string error, version, type;
        if (!platform.Login("bench", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) std::abort();
        Exec("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
        Exec("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)");
        Exec("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Firm', 2)");
        keys = "<OBJECTS>";
        for (int i = 0; i < kObjects; ++i) {
            int64_t place = -1;
            kx::TRPL_KEY key;
            const std::string name = "Object " + std::to_string(i);
            if (!platform.NewObject(1, {}, &name, error, place, key, {1, 1})) std::abort();
            ids.push_back(key.ID);
            keys += "<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + std::to_string(key.ID) +
                    "</OBJECT_ID></R>";
        }
        keys += "</OBJECTS>";
    }
    void Exec(const std::string& sql) {
        std::string error;
        kx::TOwnTransaction tr(platform);
        kx::ExecCount(platform, sql);
        tr.Finish(true, error);
    }
};

Fixture& Db() {
    static Fixture fixture;
    return fixture;
}

void PlatformRenameObjects(benchmark::State& state) {
    std::string error, warning;
    int64_t counter = 0;
    for (auto _ : state) {
        const std::string start = std::to_string(counter += kObjects);
        if (!Db().platform.RenameObjects("Item ######", &start, Db().keys, error, warning) || !warning.empty())
            std::abort();
    }
}

// The loop of the ChangeObjectsClass command over the platform.
void PlatformChangeObjectsClass(benchmark::State& state) {
    kx::XmlDocument document;
    if (!kx::LoadBatchObjects(Db().keys, document)) std::abort();
    int64_t classID = 1;
    for (auto _ : state) {
        classID = 3 - classID;
        kx::TBatchOutcome outcome;
        std::string error;
        kx::TPlatform& p = Db().platform;
        const bool ok = kx::ApplyToBatchObjects(
            p, document, 1,
            [&](const kx::TBatchObject& object) {
                std::string rowError;
                if (!p.ChangeObjectClass(object.SolID, object.Key, rowError, {1, classID}))
                    throw kx::EDBError(rowError);
            },
            outcome, error);
        if (!ok || outcome.Done != kObjects) std::abort();
    }
}

// One UPDATE per object, all in one transaction.
template <class Sql> void FbClientUpdates(benchmark::State& state, Sql&& sql) {
    kx::bench::TFbDirect db(Db().path, "WIN1250");
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        db.Start();
        for (size_t i = 0; i < Db().ids.size(); ++i) db.Execute(sql(round, i, Db().ids[i]));
        db.Commit();
    }
}

void FbClientRenames(benchmark::State& state) {
    FbClientUpdates(state, [](int64_t round, size_t i, int64_t id) {
        return "update OBJECTS set NAME='Raw " + std::to_string(round * kObjects + static_cast<int64_t>(i)) +
               "' where OBJECT_ID=" + std::to_string(id);
    });
}

void FbClientClassChanges(benchmark::State& state) {
    FbClientUpdates(state, [](int64_t round, size_t, int64_t id) {
        return "update OBJECTS set CLASS_ID=" + std::to_string(1 + round % 2) + " where OBJECT_ID=" +
               std::to_string(id);
    });
}

BENCHMARK(FbClientRenames)->Unit(benchmark::kMillisecond);
BENCHMARK(PlatformRenameObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(FbClientClassChanges)->Unit(benchmark::kMillisecond);
BENCHMARK(PlatformChangeObjectsClass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kx::bench::RunDatabaseBenchmarks(argc, argv, [] { Db(); }); }
