/*
 * Makes the benchmark database under a name derived from its record count and schema, or leaves
 * the cached one in place, and returns its path, users and main folder ids. Fill runs the steps in
 * order, each committed before the next: definitions, folders, records, links, rights and last the
 * id generator. The rows are computed inside the engine by generated SQL, whose arithmetic repeats
 * that of RecordId, RecordClass, PropertyId and RecordName. The two sides must change together, or
 * the benchmark would ask for names and ids that the database doesn't hold.
 */
#include "workload_db.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fbclient/fb_direct.h"
#include "support/fb_test_db.h"
#include "support/made_once.h"
#include "support/schema_db.h"

namespace kx::bench::workload {

namespace fs = std::filesystem;

namespace {

// Raise it when the shape of the made database changes: older caches are
// then not taken.
constexpr int kShapeVersion = 3;
constexpr int64_t kChunk = 20000;  // records per block and transaction

// The order is part of the data, as RecordName and NameExpression both pick by position. The cache
// key doesn't cover these names, so a change here needs a new kShapeVersion.
const char* const kSurnames[] = {"Novak",  "Svoboda", "Dvorak", "Cerny",  "Prochazka", "Kucera", "Vesely",
                                 "Horak",  "Nemec",   "Marek",  "Pospisil", "Hajek",   "Jelinek", "Kral",
                                 "Ruzicka", "Benes",  "Fiala",  "Sedlacek", "Dolezal", "Zeman"};
constexpr int kSurnameCount = static_cast<int>(std::size(kSurnames));

fs::path CacheFolder() {
    // An empty KX_BENCH_CACHE counts as unset.
    if (const char* v = std::getenv("KX_BENCH_CACHE"); v && *v) return v;
    return fs::path(KX_BINARY_DIR) / "bench-cache";
}

// What decides the made database: the schema's files and the shape.
std::string CacheKey(int64_t records) {
    // Folder sizes, class counts and the SQL below aren't hashed; this number alone stands for
    // them.
    std::string bytes = std::to_string(kShapeVersion);
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(test::SchemaFolder(test::SchemaGeneration::V4)))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no set order. Unsorted, the same schema could give another key and
    // the database would be made again.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        bytes += f.filename().string();
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    char key[64];
    std::snprintf(key, sizeof key, "workload-%lld-%016zx.fdb", static_cast<long long>(records),
                  std::hash<std::string>{}(bytes));
    return key;
}

// How many leaves: the big, the small and those of a thousand.
std::string LeafCount(int64_t records) {
    // The division rounds up, so a part-filled folder counts: 10,000 records give 2 leaves, 10,500
    // give 3 and 100,000 give 92. The small folder's ten records come on top of the count and
    // don't enter here.
    return std::to_string(2 + std::max<int64_t>(0, (records - kBigFolder + kOtherFolder - 1) / kOtherFolder));
}

// The folder holding leaf n (0 the big, 1 the small one).
int64_t LeafId(int64_t n) { return kFolderBase + 200 + n; }

void Definitions(TFbDirect& db) {
    db.Execute("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'Office', 'bench')");
    // One class more than the records use: number 6 is the class of the folders, which Folders
    // refers to as kClasses + 1.
    for (int c = 1; c <= kClasses + 1; ++c)
        db.Execute("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, " + std::to_string(c) + ", '" +
                   (c <= kClasses ? "Class " + std::to_string(c) : std::string("Folder")) + "', 2)");
    // The ids follow PropertyId: property 3 of class 2 is -(1 * 20 + 3) = -23.
    db.Execute("execute block as declare c integer = 1; declare n integer; begin while (c <= " +
               std::to_string(kClasses) + ") do begin n = 1; while (n <= " + std::to_string(kPropertiesPerClass) +
               ") do begin "
               "insert into PROPERTIES (PROPERTY_ID, NAME, KIND) values (-((:c - 1) * " +
               std::to_string(kPropertiesPerClass) + " + :n), 'Property ' || :c || '.' || :n, 0); "
               "insert into CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) values (1, :c, -((:c - 1) * " +
               std::to_string(kPropertiesPerClass) + " + :n)); n = n + 1; end c = c + 1; end end");
    db.Execute("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)");
    db.Execute("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-2, 'Contact', 1)");
}

// Ten folders under the root, ten under each, the leaves under those.
void Folders(TFbDirect& db, int64_t records) {
    // Shared by both loops below, which must set id and parent before it runs.
    const std::string folder = " insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (:id, 1, " +
                               std::to_string(kClasses + 1) + ", 'Folder ' || :id); "
                               "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (1, :id, :parent, :id); ";
    // Numbers 0 to 9 go under the root, and integer division places the next hundred: 10 to 19
    // under folder 1000, 109 under 1009. The leaves then go round the hundred folders from 1010
    // on, so leaf 0 and leaf 100 share a parent. Parents are inserted before their children.
    db.Execute("execute block as declare i integer = 0; declare id integer; declare parent integer; begin "
               "while (i < 110) do begin id = " + std::to_string(kFolderBase) + " + i; "
               "parent = iif(i < 10, 0, " + std::to_string(kFolderBase) + " + (i - 10) / 10);" + folder +
               "i = i + 1; end "
               "i = 0; while (i < " + LeafCount(records) + ") do begin id = " + std::to_string(LeafId(0)) + " + i; "
               "parent = " + std::to_string(kFolderBase + 10) + " + mod(i, 100);" + folder + "i = i + 1; end end");
}

// The SQL expression of RecordName over :i.
std::string NameExpression() {
    // Must give what RecordName gives: for 25, surname 2 and the padded number, Dvorak0000025. The
    // two agree up to seven digits; beyond that lpad cuts the number while printf widens it.
    std::string cases = "decode(mod(:i / 10, " + std::to_string(kSurnameCount) + ")";
    for (int s = 0; s < kSurnameCount; ++s) cases += ", " + std::to_string(s) + ", '" + kSurnames[s] + "'";
    return cases + ") || lpad(:i, 7, '0')";
}

// Records [from, to): the object, its place, its values, and for every
// tenth a changed value. The triggers write the history of each as the
// system does: the creation rows of every record, the change of a tenth.
void Records(TFbDirect& db, int64_t from, int64_t to) {
    const std::string base = std::to_string(kRecordBase);
    // Record 12345 lies past the first 10,010, and (12345 - 10010) / 1000 = 2 puts it in leaf 1202
    // + 2 = 1204.
    const std::string leaf =
        "iif(:i < " + std::to_string(kBigFolder) + ", " + std::to_string(LeafId(0)) + ", iif(:i < " +
        std::to_string(kBigFolder + kSmallFolder) + ", " + std::to_string(LeafId(1)) + ", " + std::to_string(LeafId(2)) +
        " + (:i - " + std::to_string(kBigFolder + kSmallFolder) + ") / " + std::to_string(kOtherFolder) + "))";
    // Record 13 is of class 2 + 13 mod 4 = 3, and its values go to properties 14, 18, 2, 6 and 10
    // of that class, ids -54, -58, -42, -46 and -50. Steps of 4 round 20 properties keep five
    // values apart; a sixth would meet the first again. The update at the end repeats the formula
    // for k = 0, so it hits a row just inserted, here -54.
    db.Execute(
        "execute block as declare i integer = " + std::to_string(from) +
        "; declare c integer; declare k integer; declare o integer; declare p integer; begin "
        "while (i < " + std::to_string(to) + ") do begin "
        "o = " + base + " + i; c = iif(mod(i, 10) = 0, 1, 2 + mod(i, 4)); "
        "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (:o, 1, :c, " + NameExpression() + "); "
        "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (1, :o, " + leaf + ", :i); "
        "k = 0; while (k < " + std::to_string(kValuesPerRecord) + ") do begin "
        "p = -((c - 1) * " + std::to_string(kPropertiesPerClass) + " + 1 + mod(i + k * 4, " +
        std::to_string(kPropertiesPerClass) + ")); "
        "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) values (:o, :p, 'V' || :i || '-' || :k); "
        "k = k + 1; end "
        "if (mod(i, 10) = 3) then update OBJECT_PROPS set DATA = DATA || ' (was)' where OBJECT_ID = :o and "
        "PROPERTY_ID = -((:c - 1) * " + std::to_string(kPropertiesPerClass) + " + 1 + mod(:i, " +
        std::to_string(kPropertiesPerClass) + ")); "
        "i = i + 1; end end");
}

// The links of records [from, to), once every record is in.
void Links(TFbDirect& db, int64_t from, int64_t to, int64_t records) {
    // Targets are taken modulo records, so the last ten records link to others but are no
    // formula's target. Of 10,000 records, number 12 links to 85 and, being even, also to 161.
    // With an even count no record links to itself, as 6i + 1 and 12i + 5 are odd.
    const std::string n = std::to_string(records), base = std::to_string(kRecordBase);
    db.Execute("execute block as declare i integer = " + std::to_string(from) + "; begin while (i < " +
               std::to_string(to) + ") do begin "
               "insert into OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) values "
               "(" + base + " + :i, " + base + " + mod(:i * 7 + 1, " + n + "), -1, 1); "
               "if (mod(i, 2) = 0) then insert into OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, "
               "BIDIRECTIONAL) values (" + base + " + :i, " + base + " + mod(:i * 13 + 5, " + n + "), -2, 1); "
               "i = i + 1; end end");
}

void Rights(TFbDirect& db, const std::vector<std::string>& users) {
    for (const char* group : {"CLERKS_A", "CLERKS_B"})
        db.Execute(std::string("INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('") + group +
                   "', 1, '" + group + "')");
    // The place in users decides the group: even places join CLERKS_A, odd ones CLERKS_B.
    for (size_t u = 0; u < users.size(); ++u)
        db.Execute("INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('" + users[u] +
                   "', '" + (u % 2 == 0 ? "CLERKS_A" : "CLERKS_B") + "', 0, '" + users[u] + "')");
    // The only rights row written here: it denies one class to the second group, and request draws
    // avoid that class for odd requests.
    db.Execute("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
               "VALUES ('CLERKS_B', 1, " + std::to_string(kDeniedClass) + ", 0, 0, 0, 0)");
}

// Each step in a transaction of its own: DDL and the rows of a step must
// be committed before the next uses them.
template <class Step> void InTransaction(TFbDirect& db, Step&& step) {
    // If step throws, the commit is skipped.
    db.Start();
    step();
    db.Commit();
}

void Fill(const std::string& path, int64_t records, const std::vector<std::string>& users) {
    PrepareEmbeddedFirebird();
    TFbDirect db(path, "WIN1250");
    InTransaction(db, [&] { Definitions(db); });
    InTransaction(db, [&] { Folders(db, records); });
    // The bound includes the small folder's ten: 100,000 records make six chunks, the last holding
    // only 100000 to 100009.
    for (int64_t from = 0; from < records + kSmallFolder; from += kChunk)
        InTransaction(db, [&] { Records(db, from, std::min(records + kSmallFolder, from + kChunk)); });
    // A second loop, because a link can point into a later chunk: of 100,000 records, number 19999
    // links to 39994.
    for (int64_t from = 0; from < records + kSmallFolder; from += kChunk)
        InTransaction(db, [&] { Links(db, from, std::min(records + kSmallFolder, from + kChunk), records); });
    InTransaction(db, [&] { Rights(db, users); });
    // The generators go past the ids given here, for what the clerks make.
    InTransaction(db, [&] {
        // For 10,000 records the ids end at 110009 and the generator is set to 111010.
        db.Execute("set generator RPL_OBJECTS_ID to " + std::to_string(kRecordBase + records + kSmallFolder + 1000));
    });
}

// The groups must alternate and the number of users stay even, since clients take users by their
// number modulo this size and rely on its parity.
std::vector<std::string> GroupUsers() { return {"KXW_A1", "KXW_B1", "KXW_A2", "KXW_B2"}; }

}  // namespace

int64_t RecordsOfRun() {
    const char* v = std::getenv("KX_BENCH_OBJECTS");
    // Text that isn't a number reads as 0, and anything below 10,000 is raised to that, so the big
    // folder is always full.
    const int64_t n = v ? std::atoll(v) : 10000;
    return std::max<int64_t>(n, kBigFolder);
}

std::string RecordName(int64_t i) {
    char number[16];
    std::snprintf(number, sizeof number, "%07lld", static_cast<long long>(i));
    // Surnames change every ten records and start over after 200, so records 0 and 200 are both
    // Novak.
    return std::string(kSurnames[(i / 10) % kSurnameCount]) + number;
}

TWorkloadDb MadeWorkloadDb(int64_t records) {
    TWorkloadDb db;
    db.Records = records;
    db.Users = GroupUsers();
    db.BigFolder = LeafId(0);
    db.SmallFolder = LeafId(1);
    const fs::path cached = CacheFolder() / CacheKey(records);
    db.Path = cached.string();
    // MadeSeconds is set only inside this callback, so it stays 0 when the callback doesn't run.
    test::MakeOnce(cached, [&] {
        const auto start = std::chrono::steady_clock::now();
        const fs::path work = cached.string() + ".making";
        // Clears what an interrupted making may have left behind.
        fs::remove_all(work);
        const std::string made = test::CreateSchemaDatabase(work, {}, "workload.fdb");
        Fill(made, records, db.Users);
        // Filled without them (the test template's), kept as schemer makes a
        // user's database: with them.
        test::SetForcedWrites(made, true);
        // The database gets its cached name only when it is complete, so an interrupted fill can't
        // be taken for a finished one. Fill's own connection object is gone by now, as it was
        // local to Fill.
        fs::rename(made, cached);
        fs::remove_all(work);
        db.MadeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    return db;
}

}  // namespace kx::bench::workload
