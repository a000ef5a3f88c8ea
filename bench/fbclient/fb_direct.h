#pragma once
// Straight libfbclient access for the benchmarks that measure our database
// layers next to the engine's own client: one attachment as SYSDBA, its
// transactions, immediate statements and a select whose every column lands
// in a buffer of its own. Any engine error prints and aborts the run.
#include <benchmark/benchmark.h>
#include <ibase.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/protocol/embedded_firebird.h"

namespace kx::bench {

inline void CheckStatus(const ISC_STATUS* status) {
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::abort();
    }
}

class TFbDirect {
public:
    // user: the embedded engine takes the name as it is given, without a
    // password; role: the SQL role to attach with, none when empty.
    TFbDirect(const std::string& path, const std::string& charset, const std::string& user = "SYSDBA",
              const std::string& role = "") {
        std::string dpb = {isc_dpb_version1, isc_dpb_user_name, static_cast<char>(user.size())};
        dpb += user;
        dpb += {isc_dpb_lc_ctype, static_cast<char>(charset.size())};
        dpb += charset;
        if (!role.empty()) {
            dpb += {isc_dpb_sql_role_name, static_cast<char>(role.size())};
            dpb += role;
        }
        isc_attach_database(st_, 0, path.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data());
        CheckStatus(st_);
    }
    ~TFbDirect() {
        if (tr_) isc_commit_transaction(st_, &tr_);
        isc_detach_database(st_, &db_);
    }
    TFbDirect(const TFbDirect&) = delete;
    TFbDirect& operator=(const TFbDirect&) = delete;

    void Start() {
        char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
        isc_start_transaction(st_, &tr_, 1, &db_, sizeof tpb, tpb);
        CheckStatus(st_);
    }
    void Commit() {
        isc_commit_transaction(st_, &tr_);
        CheckStatus(st_);
    }
    void Execute(const std::string& sql) {
        isc_dsql_execute_immediate(st_, &db_, &tr_, 0, sql.c_str(), 3, nullptr);
        CheckStatus(st_);
    }

    // Runs a select in the open transaction; onRow sees each fetched row's
    // column buffers (raw engine layout) and null flags.
    template <class OnRow> void Select(const std::string& sql, OnRow&& onRow) {
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(st_, &db_, &stmt);
        constexpr short kMaxColumns = 64;
        std::vector<char> sqlda(XSQLDA_LENGTH(kMaxColumns));
        auto* out = reinterpret_cast<XSQLDA*>(sqlda.data());
        out->version = SQLDA_VERSION1;
        out->sqln = kMaxColumns;
        isc_dsql_prepare(st_, &tr_, &stmt, 0, sql.c_str(), 3, out);
        CheckStatus(st_);
        std::vector<std::vector<char>> data(out->sqld);
        std::vector<short> nulls(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            data[i].resize(v.sqllen + 2);
            v.sqldata = data[i].data();
            v.sqlind = &nulls[i];
            v.sqltype |= 1;
        }
        isc_dsql_execute(st_, &tr_, &stmt, 3, nullptr);
        CheckStatus(st_);
        while (isc_dsql_fetch(st_, &stmt, 3, out) == 0) onRow(data, nulls);
        isc_dsql_free_statement(st_, &stmt, DSQL_drop);
    }

    isc_db_handle* Db() { return &db_; }
    isc_tr_handle* Tr() { return &tr_; }

private:
    ISC_STATUS_ARRAY st_{};
    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
};

// The main of a database benchmark: the embedded engine is prepared before
// the first call into the client library, the fixture is built before the
// first measurement.
template <class Prepare> int RunDatabaseBenchmarks(int argc, char** argv, Prepare&& prepare) {
    PrepareEmbeddedFirebird();
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kx::bench
