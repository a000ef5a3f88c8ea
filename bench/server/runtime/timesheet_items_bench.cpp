// tsItemsRequest on the real KxSrv4 over loopback: 50 groups over 20,000
// task rows (400 a group), next to the same statement for each group sent as
// sqlSelectParams with its values, in the same run.
#include <string>
#include <vector>

#include "bench_server.h"

namespace {

constexpr int kGroups = 50;
constexpr int kRows = 20000;

void Seed(kx::TPlatform& p) {
    kx::ExecCount(p, "create table TASK (ID integer not null primary key, RES_ID integer not null, "
                     "STARTS timestamp not null, TEXT varchar(60))");
    kx::ExecCount(p, "create index TASK_RES on TASK (RES_ID, STARTS)");
}

void Fill(kx::TPlatform& p) {
    kx::ExecCount(p, "execute block as declare i integer = 0; begin while (i < " + std::to_string(kRows) +
                         ") do begin insert into TASK (ID, RES_ID, STARTS, TEXT) values (:i, mod(:i, " +
                         std::to_string(kGroups) + ") + 1, dateadd(mod(:i, 28) day to timestamp '2026-12-01 "
                         "08:00:00'), 'Task number ' || :i); i = i + 1; end end");
}

const char* kItemSql = "select ID, STARTS, TEXT from TASK where RES_ID = :%s and STARTS between :TIME_FROM and "
                       ":TIME_TO order by ID";

std::string Statement(const char* groupParam) {
    std::string sql = kItemSql;
    sql.replace(sql.find("%s"), 2, groupParam);
    return sql;
}

const char* kTimes = "<TIME_FROM type=\"datetime\">2026-12-01</TIME_FROM>"
                     "<TIME_TO type=\"datetime\">2027-01-01</TIME_TO>";

std::string ItemsRequest() {
    std::string doc = std::string("<TS_ITEMS_REQUEST><PARAMETERS>") + kTimes + "</PARAMETERS><GROUPS>";
    for (int g = 1; g <= kGroups; ++g)
        doc += "<GROUP><OBJECT_ID type=\"integer\">" + std::to_string(g) + "</OBJECT_ID></GROUP>";
    return doc + "</GROUPS><ITEMS><ITEM><![CDATA[" + Statement("GROUPS$OBJECT_ID") +
           "]]></ITEM></ITEMS></TS_ITEMS_REQUEST>";
}

std::string SelectParams(int group) {
    return "<DATASET><![CDATA[" + Statement("OBJECT_ID") + "]]><R><OBJECT_ID type=\"integer\">" +
           std::to_string(group) + "</OBJECT_ID>" + kTimes + "</R></DATASET>";
}

void BM_tsItemsRequest(benchmark::State& state) {
    kx::test::TLineClient& c = kx::bench::Client({Seed, Fill});
    const std::string request = ItemsRequest();
    size_t bytes = 0;
    for (auto _ : state) bytes = kx::bench::Exchange(state, c, "tsItemsRequest", "tsItems", &request);
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_sqlSelectParamsPerGroup(benchmark::State& state) {
    kx::test::TLineClient& c = kx::bench::Client({Seed, Fill});
    std::vector<std::string> requests;
    for (int g = 1; g <= kGroups; ++g) requests.push_back(SelectParams(g));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& r : requests)
            bytes += kx::bench::Exchange(state, c, "sqlSelectParams", " stream ", &r);
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_tsItemsRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sqlSelectParamsPerGroup)->Unit(benchmark::kMillisecond);

}  // namespace
