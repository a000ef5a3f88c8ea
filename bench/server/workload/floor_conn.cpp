#include "floor_conn.h"

#include <cctype>
#include <cstdlib>

namespace kx::bench::workload {

namespace {

constexpr int kLockTimeoutSeconds = 30;  // the server's connections wait as long for a lock

std::string Tpb(std::initializer_list<char> items) { return std::string(items); }

void StartWith(isc_db_handle* db, isc_tr_handle* tr, const std::string& tpb) {
    ISC_STATUS_ARRAY status{};
    isc_start_transaction(status, tr, 1, db, static_cast<unsigned short>(tpb.size()), tpb.data());
    CheckStatus(status);
}

}  // namespace

const char* FloorCharset() {
    // The database's own character set; KX_BENCH_FLOOR_CHARSET=UTF8 attaches
    // as the server's provider does, which has the engine convert every text.
    const char* v = std::getenv("KX_BENCH_FLOOR_CHARSET");
    return v && *v ? v : "WIN1250";
}

std::string FloorReadTpb() {
    return Tpb({isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait});
}

std::string FloorWriteTpb() {
    std::string tpb = Tpb({isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                           isc_tpb_wait, isc_tpb_lock_timeout, 4});
    for (int i = 0; i < 4; ++i) tpb += static_cast<char>((kLockTimeoutSeconds >> (8 * i)) & 0xFF);
    return tpb;
}

std::string FloorTransactionsText() {
    return "reads: one transaction per connection kept open for good (read, read_committed, rec_version, "
           "nowait), no start or commit per request; a save: one transaction of its own (write, "
           "read_committed, rec_version, wait, lock_timeout " +
           std::to_string(kLockTimeoutSeconds) + " s), committed at its end; attached in " + FloorCharset();
}

TFloorConn::TFloorConn(const std::string& database, const std::string& user)
    : db_(database, FloorCharset(), "SYSDBA", "KXSERVER") {
    // The rights views read the acting user from the session's context.
    std::string name = user;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    StartWith(db_.Db(), &readTr_, FloorReadTpb());
    TFbStatement(db_.Db(), &readTr_,
                 "select rdb$set_context('USER_SESSION', 'KX_USER', '" + name + "') from rdb$database")
        .Run({});
}

TFloorConn::~TFloorConn() {
    prepared_.clear();
    ISC_STATUS_ARRAY status{};
    if (readTr_) isc_commit_transaction(status, &readTr_);
}

void TFloorConn::Start() { StartWith(db_.Db(), db_.Tr(), FloorWriteTpb()); }

TFbStatement& TFloorConn::Prepared(const std::string& sql, isc_tr_handle* tr) {
    // KX_BENCH_FLOOR_PREPARE=each prepares every statement anew, as the
    // server does: what the prepares cost.
    static const bool each = [] {
        const char* v = std::getenv("KX_BENCH_FLOOR_PREPARE");
        return v && std::string(v) == "each";
    }();
    auto& s = prepared_[{sql, tr}];
    if (!s) texts_.push_back((tr == &readTr_ ? "read:  " : "write: ") + sql);
    if (!s || each) {
        s.reset();
        s = std::make_unique<TFbStatement>(db_.Db(), tr, sql);
    }
    return *s;
}

}  // namespace kx::bench::workload
