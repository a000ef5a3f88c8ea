/*
 * Answers plain checks through the Firebird client library inside the test process, and gives up
 * with nothing or false when isql-fb has to do the work. Calls loads the library once; TAttachment
 * holds a connection and its one transaction, and TStatement borrows both to prepare, run and
 * fetch a SELECT. ListSelect turns fetched columns into text through ValueText, while RunDmlScript
 * splits and checks a script before it connects. An early return lets the destructors roll back
 * and detach, so the caller can give the same text to isql-fb without doubling its effect.
 */
#include "support/engine_query.h"

#include <dlfcn.h>
#include <ibase.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kx::test {
namespace {

// The client library's calls, taken at the first use: test programs that
// never check a database do not load it.
struct TClientCalls {
    decltype(&isc_attach_database) Attach = nullptr;
    decltype(&isc_detach_database) Detach = nullptr;
    decltype(&isc_start_transaction) Start = nullptr;
    decltype(&isc_commit_transaction) Commit = nullptr;
    decltype(&isc_rollback_transaction) Rollback = nullptr;
    decltype(&isc_dsql_allocate_statement) Allocate = nullptr;
    decltype(&isc_dsql_prepare) Prepare = nullptr;
    decltype(&isc_dsql_describe) Describe = nullptr;
    decltype(&isc_dsql_sql_info) Info = nullptr;
    decltype(&isc_dsql_execute) Execute = nullptr;
    decltype(&isc_dsql_fetch) Fetch = nullptr;
    decltype(&isc_dsql_free_statement) Free = nullptr;
    decltype(&isc_dsql_execute_immediate) Immediate = nullptr;
    // True only when the library opened and every symbol above was found; the pointers may be
    // called only then.
    bool Loaded = false;
};

// T comes from the field, so the untyped symbol gets the signature that ibase.h declares. False
// for a missing symbol stops the && chain in Calls.
template <typename T>
bool Take(void* library, const char* name, T& call) {
    call = reinterpret_cast<T>(dlsym(library, name));
    return call != nullptr;
}

// The static local runs the loading once, even with several threads. The library is never closed,
// so the pointers stay valid until the process ends. A failed load is remembered too and is not
// tried again.
const TClientCalls& Calls() {
    static const TClientCalls calls = [] {
        TClientCalls c;
        void* library = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return c;
        c.Loaded = Take(library, "isc_attach_database", c.Attach) && Take(library, "isc_detach_database", c.Detach) &&
                   Take(library, "isc_start_transaction", c.Start) &&
                   Take(library, "isc_commit_transaction", c.Commit) &&
                   Take(library, "isc_rollback_transaction", c.Rollback) &&
                   Take(library, "isc_dsql_allocate_statement", c.Allocate) &&
                   Take(library, "isc_dsql_prepare", c.Prepare) && Take(library, "isc_dsql_describe", c.Describe) &&
                   Take(library, "isc_dsql_sql_info", c.Info) && Take(library, "isc_dsql_execute", c.Execute) &&
                   Take(library, "isc_dsql_fetch", c.Fetch) && Take(library, "isc_dsql_free_statement", c.Free) &&
                   Take(library, "isc_dsql_execute_immediate", c.Immediate);
        return c;
    }();
    return calls;
}

// A status vector starts with 1 and then the error code. Code 0 means success, also when warnings
// follow it.
bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// Appends one parameter as tag, length byte and bytes: "UTF8" becomes the tag, 4 and four
// characters. The single length byte limits a value to 255 bytes, which the TAttachment
// constructor checks for the login.
void AddItem(std::vector<char>& dpb, char item, const std::string& value) {
    dpb.push_back(item);
    dpb.push_back(static_cast<char>(value.size()));
    dpb.insert(dpb.end(), value.begin(), value.end());
}

// One attachment with one transaction in the character set isql-fb is given
// ("-ch UTF8"); rolled back and detached unless committed.
class TAttachment {
public:
    explicit TAttachment(const TEngineLogin& login) : calls_(Calls()) {
        if (!calls_.Loaded || login.User.size() > 255 || login.Password.size() > 255) return;
        std::vector<char> dpb = {isc_dpb_version1};
        AddItem(dpb, isc_dpb_user_name, login.User);
        AddItem(dpb, isc_dpb_password, login.Password);
        AddItem(dpb, isc_dpb_lc_ctype, "UTF8");
        ISC_STATUS_ARRAY status;
        // The comma runs the call first and then tests the status it filled. After a failed attach
        // db_ is still 0 and ok_ false, so the destructor has nothing to undo.
        if (calls_.Attach(status, 0, login.Database.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data()),
            Failed(status))
            return;
        // isql-fb's default transaction: a snapshot that waits for locks.
        static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
        calls_.Start(status, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb);
        ok_ = !Failed(status);
    }
    // The rollback comes first because the engine refuses to detach while a transaction is active.
    // A successful commit sets tr_ to 0, which skips the rollback; a failed one leaves the handle
    // for it.
    ~TAttachment() {
        ISC_STATUS_ARRAY status;
        if (tr_) calls_.Rollback(status, &tr_);
        if (db_) calls_.Detach(status, &db_);
    }
    TAttachment(const TAttachment&) = delete;
    TAttachment& operator=(const TAttachment&) = delete;

    bool Ok() const { return ok_; }
    const TClientCalls& Call() const { return calls_; }
    isc_db_handle* Db() { return &db_; }
    isc_tr_handle* Tr() { return &tr_; }
    bool Commit() {
        ISC_STATUS_ARRAY status;
        calls_.Commit(status, &tr_);
        return !Failed(status);
    }

private:
    const TClientCalls& calls_;
    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
    bool ok_ = false;
};

// A statement with its output descriptions and their buffers.
class TStatement {
public:
    // Keeps a reference to the attachment, so the statement must be destroyed before it.
    explicit TStatement(TAttachment& a) : a_(a) {
        ISC_STATUS_ARRAY status;
        a_.Call().Allocate(status, a_.Db(), &stmt_);
        ok_ = !Failed(status);
    }
    ~TStatement() {
        ISC_STATUS_ARRAY status;
        if (stmt_) a_.Call().Free(status, &stmt_, DSQL_drop);
    }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    // Prepares a SELECT and gives every column a buffer; false for anything else.
    bool PrepareSelect(const std::string& sql) {
        if (!ok_) return false;
        // Starts with room for one column, as the number is not known before the prepare. For
        // three columns sqld comes back as 3 against sqln 1, and the area is made larger and
        // described again.
        Resize(1);
        ISC_STATUS_ARRAY status;
        a_.Call().Prepare(status, a_.Tr(), &stmt_, 0, sql.c_str(), SQL_DIALECT_V6, Sqlda());
        if (Failed(status) || !IsSelect()) return false;
        // Copied before Resize, which clears the area that sqld is read from.
        const short columns = Sqlda()->sqld;
        if (columns > Sqlda()->sqln) {
            Resize(columns);
            if (a_.Call().Describe(status, &stmt_, 1, Sqlda()), Failed(status)) return false;
        }
        // Both vectors get their final size before addresses into them are stored in the
        // descriptions. Resizing them later would leave sqldata and sqlind pointing at freed
        // memory.
        buffers_.assign(columns, {});
        nulls_.assign(columns, 0);
        for (short i = 0; i < columns; ++i) {
            XSQLVAR& v = Sqlda()->sqlvar[i];
            // A VARCHAR value has a two-byte length in front of its sqllen bytes; the extra 2
            // makes room for it.
            buffers_[i].resize(static_cast<size_t>(v.sqllen) + 2);
            v.sqldata = buffers_[i].data();
            v.sqlind = &nulls_[i];
        }
        return true;
    }
    bool Execute() {
        ISC_STATUS_ARRAY status;
        a_.Call().Execute(status, a_.Tr(), &stmt_, 1, nullptr);
        return !Failed(status);
    }
    // 1: a row, 0: no more rows, -1: an error.
    int Fetch() {
        ISC_STATUS_ARRAY status;
        // The fetch returns 0 for a row and 100 at the end of the cursor; other values are errors.
        const ISC_STATUS rc = a_.Call().Fetch(status, &stmt_, 1, Sqlda());
        if (rc == 0) return 1;
        return rc == 100 ? 0 : -1;
    }
    XSQLDA* Sqlda() { return reinterpret_cast<XSQLDA*>(sqlda_.data()); }

private:
    void Resize(short columns) {
        // The structure ends in a variable array, so it lives in a byte vector sized for the
        // columns. Pointers taken from Sqlda() before this call are invalid after it.
        sqlda_.assign(XSQLDA_LENGTH(columns), 0);
        Sqlda()->version = SQLDA_VERSION1;
        Sqlda()->sqln = columns;
    }
    // Asks the engine for the type of the prepared statement instead of reading the SQL, so a
    // query that starts with WITH also counts. A SELECT FOR UPDATE has a type of its own and is
    // refused.
    bool IsSelect() {
        char item = isc_info_sql_stmt_type;
        char answer[16] = {};
        ISC_STATUS_ARRAY status;
        a_.Call().Info(status, &stmt_, 1, &item, sizeof answer, answer);
        if (Failed(status) || answer[0] != isc_info_sql_stmt_type) return false;
        // The answer is the item byte, a two-byte length with the low byte first, then the value
        // in the same order. Bytes 4, 0 and then 1, 0, 0, 0 give length 4 and type 1. The unsigned
        // casts keep bytes above 127 from turning negative.
        const int length = static_cast<unsigned char>(answer[1]) | (static_cast<unsigned char>(answer[2]) << 8);
        int type = 0;
        for (int i = 0; i < length && i < 4; ++i) type |= static_cast<unsigned char>(answer[3 + i]) << (8 * i);
        return type == isc_info_sql_stmt_select;
    }

    // Declared by reference: the handles used by each call belong to the attachment.
    TAttachment& a_;
    isc_stmt_handle stmt_ = 0;
    bool ok_ = false;
    std::vector<char> sqlda_;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> nulls_;
};

// Values as isql-fb prints them: an integer with its scale's decimals.
std::string Scaled(int64_t value, int scale) {
    // A positive scale appends zeros: 12 with scale 2 gives "1200".
    if (scale >= 0) {
        std::string digits = std::to_string(value);
        return scale == 0 ? digits : digits + std::string(static_cast<size_t>(scale), '0');
    }
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive value
    // does not fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const size_t decimals = static_cast<size_t>(-scale);
    // Pads with zeros so that a digit stands before the point: 5 with scale -2 becomes "005" and
    // then "0.05".
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    return (negative ? "-" : "") + digits;
}

// The calendar date of the engine's day number (days since 17 November 1858).
std::string DateText(ISC_DATE day) {
    // 40587 is the day number of 1 January 1970, and 719468 the days from 1 March of year 0 to
    // that date. Day 40587 gives z 719468, era 4, doe 135080, yoe 369 and doy 306, which ends as
    // 1970-01-01.
    int64_t z = static_cast<int64_t>(day) - 40587 + 719468;  // days since 1 March of year 0
    // An era is 400 years or 146097 days. Division truncates towards zero, so a negative z is
    // shifted first to round down and keep doe from going negative.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, which puts the leap day at the end of the year; five months in a
    // row from March have 153 days.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February end a year that began in March, so they belong to the next calendar
    // year.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return text;
}

// Ten-thousandths of a second since midnight.
std::string TimeText(ISC_TIME time) {
    // 495015000 gives "13:45:01.5000": 36000000 units make an hour, 600000 a minute and 10000 a
    // second.
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%04u", time / 36000000u, time / 600000u % 60u,
                  time / 10000u % 60u, time % 10000u);
    return text;
}

// The column's value as isql-fb prints it, or nothing for a type it prints
// in a way not rebuilt here.
std::optional<std::string> ValueText(const XSQLVAR& v) {
    // The low bit of sqltype marks a column that can be null, and only then does the indicator
    // count. This must come before the data is read, since a null row brings no value.
    if ((v.sqltype & 1) && *v.sqlind < 0) return std::string("<null>");
    const char* data = v.sqldata;
    int64_t number = 0;
    // The null bit is masked off so that nullable and other columns meet the same cases.
    switch (v.sqltype & ~1) {
        case SQL_TEXT:
            // The low byte of the subtype is the character set.
            if ((v.sqlsubtype & 0xFF) == 1) return std::nullopt;  // octets print as hexadecimal
            return std::string(data, static_cast<size_t>(v.sqllen));
        case SQL_VARYING: {
            if ((v.sqlsubtype & 0xFF) == 1) return std::nullopt;
            uint16_t length;
            // Copied out with memcpy because the byte buffer promises no alignment or type for a
            // direct read.
            std::memcpy(&length, data, sizeof length);
            return std::string(data + 2, length);
        }
        case SQL_SHORT: {
            int16_t n;
            std::memcpy(&n, data, sizeof n);
            number = n;
            break;
        }
        case SQL_LONG: {
            int32_t n;
            std::memcpy(&n, data, sizeof n);
            number = n;
            break;
        }
        case SQL_INT64:
            std::memcpy(&number, data, sizeof number);
            break;
        case SQL_BOOLEAN:
            return std::string(*data ? "<true>" : "<false>");
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            return DateText(d);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            return TimeText(t);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            return DateText(ts.timestamp_date) + " " + TimeText(ts.timestamp_time);
        }
        default:
            return std::nullopt;
    }
    // Only the three integer cases break out of the switch to here; the others have returned.
    return Scaled(number, v.sqlscale);
}

// Strips blanks at both ends but semicolons only at the end, mixed with blanks in any order:
// "select 1 ; ;" becomes "select 1", and a lone ";" becomes empty.
std::string Trimmed(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (std::isspace(static_cast<unsigned char>(text[end - 1])) || text[end - 1] == ';')) --end;
    size_t begin = 0;
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    return text.substr(begin, end - begin);
}

// The statements of a script split at the semicolons outside quotes; nothing
// when it holds a comment or ends inside quotes.
std::optional<std::vector<std::string>> Statements(const std::string& script) {
    std::vector<std::string> out;
    std::string current;
    char quote = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        // Inside quotes only the same quote character ends the text. A doubled quote closes and
        // reopens at once, so 'it''s; here' stays in one statement.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if ((c == '-' && i + 1 < script.size() && script[i + 1] == '-') ||
                   (c == '/' && i + 1 < script.size() && script[i + 1] == '*')) {
            return std::nullopt;
        } else if (c == ';') {
            // Empty pieces, as between two semicolons, are dropped.
            if (!Trimmed(current).empty()) out.push_back(Trimmed(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (quote || !Trimmed(current).empty()) return std::nullopt;  // isql-fb runs only what a ';' ends
    return out;
}

// Takes the first word in any case and requires white space after it. A COMMIT in the middle of a
// script fails here, so the whole script is refused and not split into two transactions.
bool IsDml(const std::string& statement) {
    size_t word = 0;
    while (word < statement.size() && std::isalpha(static_cast<unsigned char>(statement[word]))) ++word;
    std::string first = statement.substr(0, word);
    for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return (first == "INSERT" || first == "UPDATE" || first == "DELETE") && word < statement.size() &&
           std::isspace(static_cast<unsigned char>(statement[word]));
}

// Matches the whole statement, which Statements has already trimmed.
bool IsCommit(const std::string& statement) {
    std::string words = statement;
    for (char& c : words) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return words == "COMMIT" || words == "COMMIT WORK";
}

}  // namespace

std::optional<std::string> ListSelect(const TEngineLogin& login, const std::string& select) {
    const std::string sql = Trimmed(select);
    // The semicolon at the end is gone by now; one that remains, even inside a literal, leaves the
    // text to isql-fb.
    if (sql.empty() || sql.find(';') != std::string::npos) return std::nullopt;
    TAttachment attachment(login);
    if (!attachment.Ok()) return std::nullopt;
    // Declared after the attachment, so it is destroyed first and the statement is dropped before
    // the detach.
    TStatement statement(attachment);
    if (!statement.PrepareSelect(sql) || !statement.Execute()) return std::nullopt;
    // isql-fb's list mode: a blank line before each row, then one line per
    // column, its name and its value.
    std::string out;
    for (int got; (got = statement.Fetch()) != 0;) {
        // Rows already collected are thrown away, so the caller never gets part of a result.
        if (got < 0) return std::nullopt;
        out += "\n";
        const XSQLDA* sqlda = statement.Sqlda();
        for (short i = 0; i < sqlda->sqld; ++i) {
            const XSQLVAR& v = sqlda->sqlvar[i];
            const std::optional<std::string> value = ValueText(v);
            if (!value) return std::nullopt;
            // The alias is not zero-terminated, so its length must be passed.
            out += std::string(v.aliasname, static_cast<size_t>(v.aliasname_length)) + " " + *value + "\n";
        }
    }
    // A SELECT can call a procedure that writes, so its transaction is committed before the text
    // counts as an answer.
    if (!attachment.Commit()) return std::nullopt;
    return out;
}

bool RunDmlScript(const TEngineLogin& login, const std::string& script) {
    auto statements = Statements(script);
    if (!statements) return false;
    // A commit at the end is the commit of the script's transaction.
    while (!statements->empty() && IsCommit(statements->back())) statements->pop_back();
    // An empty script, or one of commits alone, is left to isql-fb.
    if (statements->empty()) return false;
    // The whole script is checked before connecting, so an unsuitable one costs no attachment.
    for (const auto& s : *statements)
        if (!IsDml(s)) return false;
    TAttachment attachment(login);
    if (!attachment.Ok()) return false;
    for (const auto& s : *statements) {
        ISC_STATUS_ARRAY status;
        // Length 0 tells the engine that the text ends at its zero byte.
        attachment.Call().Immediate(status, attachment.Db(), attachment.Tr(), 0, s.c_str(), SQL_DIALECT_V6, nullptr);
        if (Failed(status)) return false;  // rolled back: isql-fb runs the script and reports the failure
    }
    return attachment.Commit();
}

}  // namespace kx::test
