/*
 * Runs one SQL statement through Firebird's DSQL calls, from preparation to the fetched rows. The
 * constructor rewrites named parameters to "?", prepares the text and sizes two descriptor areas,
 * one for input and one for output. Parameter names, saved types and value buffers run parallel to
 * the input descriptors, so one index serves them all. Values must be bound before a statement
 * with parameters executes, and rows of a select are fetched after that. The descriptors point
 * into buffers this object owns, so those must stay in place while the engine uses them.
 */
#include "server/providers/firebird/fb_statement.h"

#include <algorithm>
#include <cstring>

#include "server/providers/firebird/fb_connection.h"
#include "server/providers/firebird/fb_error.h"
#include "server/providers/firebird/fb_sql_text.h"
#include "server/providers/firebird/fb_values.h"

namespace kx::fb {

namespace {

// A blob is written in pieces of at most this size; it must fit the unsigned short length of
// isc_put_segment.
constexpr size_t kSegment = 32768;

// Writes the same name into each slot of the descriptor, cut to 31 bytes. Each slot is zeroed
// first, so no earlier bytes follow a shorter name.
void FillNames(kx_param_descriptor& d, const std::string& name) {
    std::string n = name.substr(0, 31);
    for (auto& slot : d.names) {
        std::memset(slot.name, 0, sizeof slot.name);
        std::memcpy(slot.name, n.data(), n.size());
        slot.length = static_cast<int16_t>(n.size());
    }
}

}  // namespace

Sqlda::Sqlda(short n) { Resize(n); }

// Discards whatever was described before, so the caller must describe again afterwards. At least
// one entry is kept, even for a statement without columns or parameters.
void Sqlda::Resize(short n) {
    if (n < 1) n = 1;
    bytes.assign(XSQLDA_LENGTH(n), 0);
    get()->version = SQLDA_VERSION1;
    get()->sqln = n;
}

Statement::Statement(Connection& connection, const std::string& sql)
    : connection_(connection), sql_(sql) {
    const std::string processed = PreprocessParams(sql, names_);
    // Copied to a string because the view has no terminating zero where a ";" was cut off, and
    // Prepare hands over a C string.
    const std::string text(StripTerminator(processed));
    Status st;
    isc_dsql_allocate_statement(st.get(), connection.Db(), &handle_);
    st.Check();
    try {
        Prepare(text);
    } catch (...) {
        // No destructor runs for a statement that failed here (no
        // permission, an unknown table): its handle is freed now, or the
        // connection would keep one for every refused statement.
        Drop();
        throw;
    }
}

void Statement::Prepare(const std::string& text) {
    Status st;
    isc_tr_handle* tr = connection_.PrepareTransaction();
    // The length 0 tells the engine that the text ends at its zero byte. This call also fills
    // out_, which DescribeOutput relies on.
    isc_dsql_prepare(st.get(), tr, &handle_, 0, text.c_str(), kSqlDialect, out_.get());
    st.Check();

    char item = isc_info_sql_stmt_type;
    char buf[16] = {};
    isc_dsql_sql_info(st.get(), &handle_, 1, &item, sizeof buf, buf);
    st.Check();
    // The reply is an item byte, a two-byte length and the number, low byte first: after the item,
    // 04 00 01 00 00 00 means four bytes holding 1.
    if (buf[0] == isc_info_sql_stmt_type) type_ = InfoInt(buf + 3, static_cast<short>(InfoInt(buf + 1, 2)));

    DescribeOutput();
    isc_dsql_describe_bind(st.get(), &handle_, 1, in_.get());
    st.Check();
    // The engine reports the full count in sqld but fills only sqln entries. With room for 10 and
    // 14 parameters, the area grows to 14 and is described again.
    if (in_.get()->sqld > in_.get()->sqln) {
        in_.Resize(in_.get()->sqld);
        isc_dsql_describe_bind(st.get(), &handle_, 1, in_.get());
        st.Check();
    }
    const int n = in_.count();
    while (static_cast<int>(names_.size()) < n) names_.push_back(std::to_string(names_.size() + 1));
    // From here there is exactly one name per engine parameter, so names_[i] is valid for each
    // index of in_. Missing names were filled up with their position.
    names_.resize(static_cast<size_t>(n));
    inTypes_.resize(n);
    inSubtypes_.resize(n);
    inScales_.resize(n);
    inLengths_.resize(n);
    inData_.resize(n);
    inNull_.assign(n, -1);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = in_.var(i);
        // The lowest bit of sqltype only says that null is allowed, so it is masked off. These
        // copies are kept because BindValue overwrites the descriptor, and the next binding must
        // start from the declared types again.
        inTypes_[i] = static_cast<short>(v.sqltype & ~1);
        inSubtypes_[i] = v.sqlsubtype;
        inScales_[i] = v.sqlscale;
        inLengths_[i] = v.sqllen;
    }
}

Statement::~Statement() { Drop(); }

// Clearing the handle makes a second call do nothing. Errors are ignored, since this runs in the
// destructor and while another exception is on its way.
void Statement::Drop() {
    if (!handle_) return;
    Status st;
    isc_dsql_free_statement(st.get(), &handle_, DSQL_drop);
    handle_ = 0;
}

void Statement::DescribeOutput() {
    Status st;
    if (out_.get()->sqld > out_.get()->sqln) {
        out_.Resize(out_.get()->sqld);
        isc_dsql_describe(st.get(), &handle_, 1, out_.get());
        st.Check();
    }
    const int n = out_.count();
    outData_.resize(n);
    outNull_.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = out_.var(i);
        // A VARCHAR value starts with a two-byte length that sqllen leaves out: for sqllen 10 the
        // buffer gets 10 + 2 + 8 spare bytes, 20 in all.
        size_t size = static_cast<size_t>(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
        outData_[i].assign(size + 8, 0);
        // The engine writes each row through these pointers, so outData_ and outNull_ must not be
        // resized afterwards without setting them again.
        v.sqldata = outData_[i].data();
        v.sqlind = &outNull_[i];
        v.sqltype |= 1;  // always report the indicator
    }
}

// Describes the parameters to the callback without asking for values; a result of 0 stops with an
// error. The types come from in_, which BindValue rewrites, so the declared ones show only before
// values are bound.
void Statement::ReportParams(kx_param_callback callback, void* userData) {
    if (!callback) return;
    for (int i = 0; i < in_.count(); ++i) {
        kx_param_descriptor d{};
        FillNames(d, names_[i]);
        XSQLVAR& v = in_.var(i);
        d.data_type = static_cast<int16_t>(ProviderType(v));
        d.sql_type = SqlTypeOf(d.data_type);
        d.size = v.sqllen;
        d.attributes = static_cast<int16_t>(v.sqltype & 1);
        if (callback(userData, 0, &d) == 0)
            throw FbError("The parameter " + names_[i] + " was not taken");
    }
}

// Asks the callback for each "?" in turn, so a name used twice is asked for twice. A missing
// callback is an error only when there are parameters.
void Statement::BindParams(kx_param_callback callback, void* userData) {
    for (int i = 0; i < in_.count(); ++i) {
        if (!callback) throw FbError("The statement has parameters, but no values were given");
        kx_param_descriptor d{};
        FillNames(d, names_[i]);
        if (callback(userData, 0, &d) == 0)
            throw FbError("No value for the parameter " + names_[i]);
        BindValue(i, d);
    }
}

// Copies the value into a buffer owned by the statement, so the callback's memory is not needed
// once the value is bound. The buffer holds at least the declared length, zero-filled; the next
// value for the same index replaces it.
void* Statement::Store(int i, const void* data, size_t size) {
    auto& buf = inData_[i];
    buf.assign(std::max<size_t>(size, static_cast<size_t>(inLengths_[i])) + 8, 0);
    if (data && size) std::memcpy(buf.data(), data, size);
    return buf.data();
}

void Statement::BindValue(int i, const kx_param_descriptor& d) {
    XSQLVAR& v = in_.var(i);
    const short target = inTypes_[i];
    v.sqltype = static_cast<short>(target | 1);
    v.sqlsubtype = inSubtypes_[i];
    v.sqlscale = inScales_[i];
    v.sqllen = inLengths_[i];
    v.sqlind = &inNull_[i];
    // No data or a size of zero or less binds null, so a text of length 0 arrives as null.
    if (d.size <= 0 || !d.data) {
        inNull_[i] = -1;
        v.sqldata = static_cast<char*>(Store(i, nullptr, 0));
        return;
    }
    inNull_[i] = 0;
    const auto size = static_cast<size_t>(d.size);
    // Blob content is written to the database first; the parameter itself carries only the blob's
    // id.
    if (target == SQL_BLOB) {
        ISC_QUAD id = CreateBlob(v, d.data, d.size);
        v.sqldata = static_cast<char*>(Store(i, &id, sizeof id));
        v.sqllen = sizeof id;
        return;
    }
    // Describes the value as the type it is sent in, and the engine converts it to the column's
    // type. The scale must be reset: with the scale -2 of a NUMERIC(9,2) column, a sent 5 would be
    // read as 0.05.
    auto setAs = [&](short type, const void* bytes, size_t n) {
        v.sqltype = static_cast<short>(type | 1);
        v.sqlscale = 0;
        v.sqllen = static_cast<short>(n);
        v.sqldata = static_cast<char*>(Store(i, bytes, n));
    };
    switch (d.data_type & 0x7F) {
        case KX_DT_INTEGER: case KX_DT_SMALLINT: case KX_DT_WORD: case KX_DT_AUTOINC:
        case KX_DT_BOOLEAN: {
            int32_t value;
            // Four bytes are read for all these types, small integers and booleans included, so
            // the callback must supply that many.
            std::memcpy(&value, d.data, 4);
            if (target == SQL_BOOLEAN) {
                FB_BOOLEAN b = value ? FB_TRUE : FB_FALSE;
                setAs(SQL_BOOLEAN, &b, sizeof b);
            } else {
                setAs(SQL_LONG, &value, 4);
            }
            return;
        }
        case KX_DT_LARGEINT:
            setAs(SQL_INT64, d.data, 8);
            return;
        case KX_DT_FLOAT: case KX_DT_CURRENCY: case KX_DT_BCD:
            // Currency and BCD values arrive as eight-byte doubles too, not in a decimal format.
            setAs(SQL_DOUBLE, d.data, 8);
            return;
        case KX_DT_DATE: case KX_DT_TIME: case KX_DT_DATETIME: {
            double value;
            std::memcpy(&value, d.data, 8);
            ISC_TIMESTAMP ts = DelphiToTimestamp(value);
            setAs(SQL_TIMESTAMP, &ts, sizeof ts);
            return;
        }
        default: {  // text and binary bytes
            // The limit also keeps the size within sqllen, a short that ends at 32767.
            if (size > 32765)
                throw FbError("The value of the parameter " + names_[i] + " is too long (" +
                              std::to_string(size) + " bytes)");
            // Keep the column's character set for text columns, so that
            // binary bytes reach an OCTETS column unchanged.
            short charset = (target == SQL_TEXT || target == SQL_VARYING)
                                ? static_cast<short>(inSubtypes_[i] & 0xFF)
                                : kUtf8CharsetId;
            // Text is declared as UTF-8 whatever the column's own character set, and the engine
            // converts it; only OCTETS is kept.
            if (charset != kOctetsCharsetId) charset = kUtf8CharsetId;
            setAs(SQL_TEXT, d.data, size);
            v.sqlsubtype = charset;
            return;
        }
    }
}

ISC_QUAD Statement::CreateBlob(const XSQLVAR& target, const void* data, int32_t size) {
    connection_.CheckRoomToWrite();
    Status st;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(st.get(), connection_.Db(), connection_.Tr(), &blob, &id, 0, nullptr);
    st.Check();
    const char* p = static_cast<const char*>(data);
    size_t left = static_cast<size_t>(size);
    // 70000 bytes go out as 32768, 32768 and 4464.
    while (left > 0) {
        auto n = static_cast<unsigned short>(std::min(left, kSegment));
        isc_put_segment(st.get(), &blob, n, p);
        if (st.Failed()) {
            // The cancel gets a status of its own, so that the Check after it still reports why
            // the write failed.
            Status ignore;
            isc_cancel_blob(ignore.get(), &blob);
            st.Check();
        }
        p += n;
        left -= n;
    }
    isc_close_blob(st.get(), &blob);
    st.Check();
    return id;
}

namespace {

// Statements that read only, or only end or mark a transaction.
bool WritesNothing(int type) {
    // SELECT FOR UPDATE is not listed, so Execute checks the room for it as it does for a writing
    // statement.
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_start_trans ||
           type == isc_info_sql_stmt_commit || type == isc_info_sql_stmt_rollback ||
           type == isc_info_sql_stmt_savepoint;
}

}  // namespace

void Statement::Execute() {
    if (!WritesNothing(type_)) connection_.CheckRoomToWrite();
    Status st;
    XSQLDA* in = in_.count() > 0 ? in_.get() : nullptr;
    if (!*connection_.Tr()) throw FbError("No transaction is active");
    // A statement that returns values without being a select, such as EXECUTE PROCEDURE, puts its
    // single row straight into the output buffers. It opens no cursor, so there is nothing to
    // fetch.
    if (out_.count() > 0 && type_ != isc_info_sql_stmt_select &&
        type_ != isc_info_sql_stmt_select_for_upd) {
        isc_dsql_execute2(st.get(), connection_.Tr(), &handle_, kSqlDialect, in, out_.get());
    } else {
        isc_dsql_execute(st.get(), connection_.Tr(), &handle_, kSqlDialect, in);
    }
    st.Check();
    // Set only after the check, so a failed execution leaves no cursor marked as newly opened.
    cursorOpen_ = type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

bool Statement::Fetch() {
    Status st;
    ISC_STATUS r = isc_dsql_fetch(st.get(), &handle_, kSqlDialect, out_.get());
    // 100 is the engine's code for no more rows, not an error. Each successful fetch overwrites
    // the row before it.
    if (r == 100) return false;
    st.Check();
    return true;
}

bool Statement::CloseCursor() {
    if (!cursorOpen_) return true;
    // Cleared before the call, so a close that fails is not tried again; the caller learns of it
    // from the result. DSQL_close keeps the statement prepared, unlike DSQL_drop.
    cursorOpen_ = false;
    Status st;
    isc_dsql_free_statement(st.get(), &handle_, DSQL_close);
    return !st.Failed();
}

int32_t Statement::RowsAffected() {
    if (type_ != isc_info_sql_stmt_insert && type_ != isc_info_sql_stmt_update &&
        type_ != isc_info_sql_stmt_delete && type_ != isc_info_sql_stmt_exec_procedure)
        return 0;
    Status st;
    char item = isc_info_sql_records;
    char buf[64] = {};
    isc_dsql_sql_info(st.get(), &handle_, 1, &item, sizeof buf, buf);
    st.Check();
    if (buf[0] != isc_info_sql_records) return 0;
    int32_t total = 0;
    // Skips the item byte and the two-byte length of the whole reply. Then come entries of a code,
    // a two-byte length and a count; with four-byte counts each takes 7 bytes.
    const char* p = buf + 3;
    while (p < buf + sizeof buf && *p != isc_info_end) {
        char code = *p++;
        short len = static_cast<short>(InfoInt(p, 2));
        p += 2;
        int32_t count = InfoInt(p, len);
        p += len;
        // Counts of rows merely read are left out: 5 selected and 3 updated gives 3.
        if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
            code == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

}  // namespace kx::fb
