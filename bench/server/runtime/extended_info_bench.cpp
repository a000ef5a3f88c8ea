// getExtendedInfo on the real KxSrv4 over loopback, on a database with 300
// classes and 2,000 templates, next to its main template query sent as a
// plain sqlSelect in the same run.
#include "bench_server.h"

namespace {

constexpr int kClasses = 300;
constexpr int kTemplates = 2000;

// Kinds in turn: reports, filters, view tree queries, class forms, actions,
// setup scripts, plug-ins.
std::string TemplateRow(int id) {
    static const char* kinds[][2] = {{"rpt", "null"},         {"rpt", "null"},          {"flt", "null"},
                                     {"qry", "'_VIEW_TREE'"}, {"ifm", "'OBJFORM_A'"},   {"ifm", "'OBJFORM_B'"},
                                     {"ifm", "'OBJACT_A'"},   {"dbs", "null"},          {"dll", "null"}};
    const auto& k = kinds[id % 9];
    const int cls = 2 * (id % (kClasses / 2)) + 1;  // forms on odd classes: the even ones inherit
    return "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, PRODUCTID, LANGID, "
           "ASOL_ID, ACLASS_ID, LAST_UPDATE) VALUES (1, " + std::to_string(id) + ", 'T" + std::to_string(id) + "', '" +
           k[0] + "', " + k[1] + ", 'Caption & " + std::to_string(id) + "', 'KARTEX', 'CZ', 1, " +
           std::to_string(cls) + ", current_timestamp)";
}

void Seed(kx::TPlatform& p) {
    kx::ExecCount(p, "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
    kx::ExecCount(p, "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 1, 1)");
    for (int c = 1; c <= kClasses; ++c)
        kx::ExecCount(p, "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME, PARENT_SOL_ID, PARENT_ID) "
                         "VALUES (1, " + std::to_string(c) + ", 'Class " + std::to_string(c) + "', 2, " +
                             (c == 1 ? "null, null" : "1, " + std::to_string(c / 2)) + ")");
    for (int t = 1; t <= kTemplates; ++t) kx::ExecCount(p, TemplateRow(t));
}

void Run(benchmark::State& state, const std::string& command, const char* reply) {
    kx::test::TLineClient& c = kx::bench::Client({Seed});
    size_t bytes = 0;
    for (auto _ : state) bytes = kx::bench::Exchange(state, c, command, reply);
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_getExtendedInfo(benchmark::State& state) { Run(state, "getExtendedInfo SOL_ID=1,langid=CZ", "extendedInfo"); }

// The templates with the user's rights and button order, as one select.
void BM_sqlSelectTemplates(benchmark::State& state) {
    Run(state,
        "sqlSelect select T.SOL_ID, T.TEMPLATE_ID, T.LAST_UPDATE, T.LAST_UPDATE_UN, T.NAME, T.EXTENSION, "
        "ST.USER_NAME, T.SPECIAL, T.ATTRIBUTES, T.FLAG_DB, T.CAPTION, T.CATHEGORY, T.PRODUCTID, T.LANGID, T.TVERSION, "
        "T.ICON_ID, T.ASOL_ID, T.ACLASS_ID, T.DESCRIPTION, O.DATA from TEMPLATES T left join SECURITY_TEMPLATES ST "
        "on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID and ST.USER_NAME = USER left join CONF_USERSOL "
        "O on O.SOL_ID = T.SOL_ID and O.USER_NAME = USER and O.NAME = T.NAME where T.SOL_ID in (1, 0) and "
        "T.LANGID = 'CZ' and coalesce(ST.R_ACCESS, 1) = 1",
        "");
}

BENCHMARK(BM_getExtendedInfo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sqlSelectTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
