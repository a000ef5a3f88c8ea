/*
 * Wraps an executed statement as a forward-only cursor and converts the engine's column buffers
 * into the value blocks that callers read. The constructor builds the field list, borrows blocks
 * from the connection and fetches the first row; Next moves on until the rows run out. Callers
 * resolve a name with FieldIndex and pass the number to Value, IsNull or Blob, which read the
 * current row in the statement's output variables. Value reports only the length of a blob, while
 * Blob opens it in the connection's current transaction and reads its content.
 */
#include "server/providers/firebird/fb_connection.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "server/providers/firebird/fb_error.h"
#include "server/providers/firebird/fb_values.h"

namespace kx::fb {

namespace {

void PutLength(std::vector<char>& b, uint32_t n) {
    std::memcpy(b.data() + KX_VALUE_LENGTH_OFFSET, &n, 4);
}

// The block grows when the text and its terminator do not fit; the stored length leaves the
// terminator out. The numeric writers never grow a block, so it must already reach past their
// offsets.
void PutText(std::vector<char>& b, const char* text, size_t n) {
    if (KX_VALUE_TEXT_OFFSET + n + 1 > b.size()) b.resize(KX_VALUE_TEXT_OFFSET + n + 1);
    std::memcpy(b.data() + KX_VALUE_TEXT_OFFSET, text, n);
    b[KX_VALUE_TEXT_OFFSET + n] = '\0';
    PutLength(b, static_cast<uint32_t>(n));
}

void PutInt(std::vector<char>& b, int32_t v) {
    std::memcpy(b.data() + KX_VALUE_INT_OFFSET, &v, 4);
    PutLength(b, 4);
}

void PutInt64(std::vector<char>& b, int64_t v) {
    std::memcpy(b.data() + KX_VALUE_INT64_OFFSET, &v, 8);
    PutLength(b, 8);
}

void PutDouble(std::vector<char>& b, double v) {
    std::memcpy(b.data() + KX_VALUE_DOUBLE_OFFSET, &v, 8);
    PutLength(b, 8);
}

// A CHAR column in the UTF8 connection comes padded to four bytes a
// character; the value proper is the first sqllen / 4 characters.
size_t Utf8CharValueLength(const char* text, size_t bytes, size_t chars) {
    // With "éa" in a CHAR(2), sqllen is 8 and chars is 2: é takes two bytes and a one, so the
    // result is 3 and the five padding spaces are dropped.
    size_t pos = 0;
    for (size_t c = 0; c < chars && pos < bytes; ++c) {
        ++pos;
        while (pos < bytes && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return pos;
}

// Copies instead of casting the pointer, so the buffer needs no particular alignment for T.
template <class T>
T Read(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// The connection is taken from the statement before the move empties the pointer; this relies on
// connection_ being declared before statement_.
Cursor::Cursor(std::unique_ptr<Statement> statement, bool inRead)
    : connection_(statement->GetConnection()), statement_(std::move(statement)), inRead_(inRead) {
    const int n = statement_->OutCount();
    fieldList_.assign(sizeof(int32_t) + sizeof(kx_field_entry) * static_cast<size_t>(n) + 8, 0);
    auto* list = reinterpret_cast<kx_field_list*>(fieldList_.data());
    list->count = n;
    names_.resize(n);
    values_ = connection_.TakeValueBlocks(static_cast<size_t>(n));
    types_.resize(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = statement_->OutVar(i);
        kx_field_entry& e = list->fields[i];
        // A longer alias is cut to 31 bytes, and names_ keeps the cut form, so lookups by name
        // must use it too.
        size_t len = std::min<size_t>(static_cast<size_t>(v.aliasname_length), 31);
        std::memcpy(e.name, v.aliasname, len);
        names_[i].assign(e.name, len);
        types_[i] = ProviderType(v);
        e.data_type = static_cast<uint8_t>(types_[i]);
        e.size = v.sqllen;
        e.flags = 0;
    }
    eof_ = !statement_->Fetch();
}

Cursor::~Cursor() { connection_.GiveBackValueBlocks(values_); }

bool Cursor::Next() {
    if (eof_) return false;
    if (!statement_->Fetch()) {
        eof_ = true;
        return false;
    }
    return true;
}

// Asking in column order costs one comparison per field: after B is found in A, B, C the hint is
// 2, and C matches at once. A wrong hint only leads to the full scan.
int Cursor::FieldIndex(const char* name) {
    const size_t n = names_.size();
    if (hint_ < n && names_[hint_] == name) return static_cast<int>(hint_++);
    for (size_t i = 0; i < n; ++i) {
        if (names_[i] == name) {
            hint_ = i + 1;  // fields are mostly asked for in order
            return static_cast<int>(i);
        }
    }
    // Runs after the exact scan, so that columns "ID" and "id" both stay reachable by their own
    // spelling.
    for (size_t i = 0; i < n; ++i)
        if (strcasecmp(names_[i].c_str(), name) == 0) return static_cast<int>(i);
    // Unnamed columns are asked for by their index.
    char* end = nullptr;
    long index = std::strtol(name, &end, 10);
    if (*name && end && *end == '\0' && index >= 0 && static_cast<size_t>(index) < n)
        return static_cast<int>(index);
    return -1;
}

bool Cursor::IsNull(int field) { return *statement_->OutVar(field).sqlind < 0; }

// The result points into the cursor's own block for that field, so the next call for the same
// field overwrites it.
const void* Cursor::Value(int field) {
    XSQLVAR& v = statement_->OutVar(field);
    std::vector<char>& b = values_[field];
    // Only the length is reset, and an empty text has length 0 as well; IsNull tells the two
    // apart.
    if (*v.sqlind < 0) {
        PutLength(b, 0);
        return b.data();
    }
    const char* data = v.sqldata;
    // The lowest bit of sqltype only says that the column is nullable.
    switch (v.sqltype & ~1) {
        case SQL_VARYING:
            PutText(b, data + 2, Read<unsigned short>(data));
            break;
        case SQL_TEXT: {
            size_t len = static_cast<size_t>(v.sqllen);
            if ((v.sqlsubtype & 0xFF) == kUtf8CharsetId) len = Utf8CharValueLength(data, len, len / 4);
            PutText(b, data, len);
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            int type = v.sqltype & ~1;
            int64_t value = type == SQL_SHORT ? Read<int16_t>(data)
                            : type == SQL_LONG ? Read<int32_t>(data)
                                               : Read<int64_t>(data);
            // A scaled integer becomes a double: 1234 with scale -2 gives 1234 / 100 = 12.34.
            if (v.sqlscale < 0)
                PutDouble(b, static_cast<double>(value) / std::pow(10.0, -v.sqlscale));
            else if (type == SQL_INT64)
                PutInt64(b, value);
            else
                PutInt(b, static_cast<int32_t>(value));
            break;
        }
        case SQL_FLOAT: PutDouble(b, Read<float>(data)); break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: PutDouble(b, Read<double>(data)); break;
        case SQL_TYPE_DATE: PutDouble(b, DateToDelphi(Read<ISC_DATE>(data))); break;
        case SQL_TYPE_TIME: PutDouble(b, TimeToDelphi(Read<ISC_TIME>(data))); break;
        case SQL_TIMESTAMP: {
            auto ts = Read<ISC_TIMESTAMP>(data);
            PutDouble(b, TimestampToDelphi(ts.timestamp_date, ts.timestamp_time));
            break;
        }
        case SQL_BOOLEAN: PutInt(b, Read<FB_BOOLEAN>(data) ? 1 : 0); break;
        case SQL_BLOB: PutLength(b, static_cast<uint32_t>(BlobLength(v))); break;
        default: PutLength(b, 0); break;
    }
    return b.data();
}

namespace {

struct OpenBlob {
    Connection& connection;
    isc_blob_handle handle = 0;
    OpenBlob(Connection& c, ISC_QUAD id) : connection(c) {
        Status st;
        isc_open_blob2(st.get(), c.Db(), c.Tr(), &handle, &id, 0, nullptr);
        st.Check();
    }
    // A failure to close is ignored, because this may run while another error is being thrown.
    ~OpenBlob() {
        Status st;
        if (handle) isc_close_blob(st.get(), &handle);
    }
};

}  // namespace

int64_t Cursor::BlobLength(const XSQLVAR& var) {
    OpenBlob blob(statement_->GetConnection(), Read<ISC_QUAD>(var.sqldata));
    Status st;
    char item = isc_info_blob_total_length;
    char buf[32] = {};
    isc_blob_info(st.get(), &blob.handle, 1, &item, sizeof buf, buf);
    st.Check();
    if (buf[0] != isc_info_blob_total_length) return 0;
    // The answer is an item byte, a two-byte length and the number, low byte first: 4 0 followed
    // by 44 1 0 0 means 300 bytes.
    return InfoInt(buf + 3, static_cast<short>(InfoInt(buf + 1, 2)));
}

// Null fields and other column types give nullptr; an empty blob gives a real block with size 0.
const void* Cursor::Blob(int field, int32_t& size) {
    size = 0;
    XSQLVAR& v = statement_->OutVar(field);
    if (*v.sqlind < 0 || (v.sqltype & ~1) != SQL_BLOB) return nullptr;
    OpenBlob blob(statement_->GetConnection(), Read<ISC_QUAD>(v.sqldata));
    std::vector<char> bytes;
    char segment[32768];
    for (;;) {
        Status st;
        unsigned short got = 0;
        ISC_STATUS r = isc_get_segment(st.get(), &blob.handle, &got, sizeof segment, segment);
        if (r == isc_segstr_eof) break;
        // isc_segment means the segment was larger than the buffer: the part read is valid and the
        // next call brings the rest.
        if (r != 0 && r != isc_segment) st.Check();
        bytes.insert(bytes.end(), segment, segment + got);
    }
    if (bytes.size() > 0x7FFFFFF0) throw FbError("The blob is too large");
    // Allocated with calloc, so it must be released with free, not delete.
    auto* block = static_cast<char*>(std::calloc(bytes.size() + 2, 1));
    if (!block) throw FbError("Out of memory for a blob");
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    size = static_cast<int32_t>(bytes.size());
    return block;
}

}  // namespace kx::fb
