#pragma once
// One attachment of the engine's floor and the statements it prepared, in
// the transactions the server's connections use: reads in one read-only
// read-committed transaction kept open for good (no start or commit per
// read), each save in a short read-write one of its own.
#include <ibase.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fbclient/fb_statement.h"

namespace kx::bench::workload {

// The transaction parameters, as the server's connections give them.
std::string FloorReadTpb();
std::string FloorWriteTpb();
// Both in words, with the attachments' character set, for the figures'
// heading.
std::string FloorTransactionsText();
// The floor's attachments' character set (KX_BENCH_FLOOR_CHARSET).
const char* FloorCharset();

class TFloorConn {
public:
    // As the server's connections attach: its own login under its role,
    // acting for user.
    TFloorConn(const std::string& database, const std::string& user);
    ~TFloorConn();
    TFloorConn(const TFloorConn&) = delete;
    TFloorConn& operator=(const TFloorConn&) = delete;

    // A statement prepared once, run in the kept read transaction.
    TFbStatement& Read(const std::string& sql) { return Prepared(sql, &readTr_); }
    // One prepared once for the save's transaction (between Start and Commit).
    TFbStatement& Write(const std::string& sql) { return Prepared(sql, db_.Tr()); }
    void Start();
    void Commit() { db_.Commit(); }

    // The texts prepared so far, the save's marked, in the order of first use.
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    TFbStatement& Prepared(const std::string& sql, isc_tr_handle* tr);

    TFbDirect db_;
    isc_tr_handle readTr_ = 0;
    std::map<std::pair<std::string, isc_tr_handle*>, std::unique_ptr<TFbStatement>> prepared_;
    std::vector<std::string> texts_;
};

}  // namespace kx::bench::workload
