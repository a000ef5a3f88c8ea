/*
 * Stores the typed values of result fields and parameters and keeps them in lists that own a
 * provider cursor. Opening a list creates one variable per column and loads the first row; later
 * rows overwrite the same variables. Small values are copied into a variable's own buffer, while
 * blobs are fetched on demand and stay in a block that must go back to the library. A variable
 * with a cursor name is a field and asks the provider about its row; one without is a parameter
 * and answers from its own state. The library must therefore outlive the fields, which is why the
 * database detaches its lists before closing.
 */
#include "server/db/ib_xsqlvar.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

#include "common/text/code_pages.h"
#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/db/value_text.h"

namespace kx {

namespace {

bool IsBlobType(int t) {
    return t == KX_DT_BLOB || t == KX_DT_MEMO || t == KX_DT_GRAPHIC || t == KX_DT_BLOB27;
}
// The range tests here and below rely on the numeric order of the KX_DT constants.
bool IsIntType(int t) {
    return (t >= KX_DT_SMALLINT && t <= KX_DT_BOOLEAN) || t == KX_DT_AUTOINC;
}
bool IsFloatType(int t) { return t >= KX_DT_FLOAT && t <= KX_DT_BCD; }
bool IsDateType(int t) { return t >= KX_DT_DATE && t <= KX_DT_DATETIME; }

// Changes only a to z, so the bytes of UTF-8 characters stay intact and the locale has no say.
std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

// Shared by all lists in the process; being atomic, it gives each cursor its own number even when
// several threads open cursors at once.
std::atomic<uint64_t> g_cursorNumber{0};

}  // namespace

int32_t ProviderTypeToSQLType(int dataType) {
    return kx_provider_type_to_sql_type(dataType);
}

// Works in one pass over the input, so an "&" written as part of a replacement is not replaced
// again: "a<b" becomes "a&lt;b". The longer entries are UTF-8 sequences and are consumed as a
// whole.
std::string StrToHtml(std::string_view text) {
    static const struct { const char* from; const char* to; } kMap[] = {
        {"\"", "&quot;"}, {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"},
        {"\xE2\x82\xAC", "&euro;"}, {"\xC2\xA9", "&copy;"}, {"\xC2\xAB", "&laquo;"},
        {"\xC2\xAE", "&reg;"}, {"\xC2\xB1", "&plusmn;"}, {"\xC2\xBB", "&raquo;"},
        {"\xC3\x97", "&times;"},
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& m : kMap) {
            size_t n = std::strlen(m.from);
            if (text.compare(i, n, m.from) == 0) {
                out += m.to;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

std::string StrToCharRefs(std::string_view text) {
    // Text ends at the first zero byte. Without one, find returns npos and the minimum keeps the
    // full length.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    std::string out;
    out.reserve(text.size() * 2);
    size_t pos = 0;
    while (pos < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == ' ' || c == ',' || c == '-' || c == '.' || c == ':') {
            out += static_cast<char>(c);
            ++pos;
            continue;
        }
        // A reference names a character, not a byte of its encoding.
        char32_t cp;
        try {
            cp = DecodeUtf8(text, pos);
        } catch (const EConvertError&) {
            // A byte that does not decode becomes the replacement character U+FFFD. Stepping one
            // byte on keeps the loop moving and lets the next valid character be found.
            cp = 0xFFFD;
            ++pos;
        }
        std::string digits = std::to_string(static_cast<uint32_t>(cp));
        // At least two digits are written: a tab becomes "&#09;" and "<" becomes "&#60;".
        if (digits.size() < 2) digits.insert(0, "0");
        out += "&#" + digits + ";";
    }
    return out;
}

// ---------------------------------------------------------------- TIBXSQLVAR

TIBXSQLVAR::TIBXSQLVAR(TDBLIBRARY* library, const kx_field_entry& entry, std::string cursorName)
    : library_(library), cursorName_(std::move(cursorName)) {
    // The type has to be in place before AllocData, which derives sql_type from it.
    desc_.data_type = entry.data_type;
    // The length is bounded by the array, so a name that fills it without a closing zero is still
    // read correctly.
    std::string_view name(entry.name, strnlen(entry.name, sizeof entry.name));
    SetName(name);
    AllocData(std::max<int32_t>(0, entry.size));
    declaredSize_ = entry.size;
    declaredType_ = entry.data_type;
    attributes_ = 0;
}

TIBXSQLVAR::TIBXSQLVAR(TDBLIBRARY* library, const std::string& name, int dataType, int32_t size,
                       int attributes, TIBXSQLDA* siblings)
    : library_(library), attributes_(attributes & 0x7F), siblings_(siblings) {
    desc_.data_type = static_cast<int16_t>(dataType & 0x7F);
    desc_.attributes = static_cast<int16_t>(attributes & 0x7F);
    SetName(name);
    // A parameter holds no value until one is set: it binds as NULL.
    AllocData(0);
    // These keep what was declared; desc_ changes with each value that is set.
    declaredSize_ = size;
    declaredType_ = desc_.data_type;
}

TIBXSQLVAR::~TIBXSQLVAR() { ReleaseBlob(); }

void TIBXSQLVAR::SetName(std::string_view name) {
    // At most 31 bytes of a name are kept. Every name slot gets the same text, and zeroing it
    // first leaves no tail of a longer name.
    name = name.substr(0, 31);
    for (auto& slot : desc_.names) {
        std::memset(slot.name, 0, sizeof slot.name);
        std::memcpy(slot.name, name.data(), name.size());
        slot.length = static_cast<int16_t>(name.size());
    }
}

// The block belongs to the library and goes back through it, not through free or delete. Setting
// the pointer to null makes a second call harmless.
void TIBXSQLVAR::ReleaseBlob() {
    if (blobBlock_ && library_) library_->ReleaseBlock(blobBlock_);
    blobBlock_ = nullptr;
}

// Afterwards desc_.data points to the variable's own buffer again and no longer into a released
// block. The data type stays, so the variable can still be loaded or set as the same type.
void TIBXSQLVAR::Clear() {
    ReleaseBlob();
    buffer_.assign(10, 0);
    desc_.data = buffer_.data();
    desc_.size = 0;
    dataLength_ = 0;
    isSet_ = false;
}

void TIBXSQLVAR::AllocData(int32_t n) {
    ReleaseBlob();
    desc_.sql_type = ProviderTypeToSQLType(desc_.data_type);
    if (n < 0) n = 0;
    // At least two zero bytes follow the value, which ends text for strtol and strtod, and the
    // minimum of 10 leaves room for an 8-byte number. A size of 4 gives 10 bytes, a size of 20
    // gives 22.
    buffer_.assign(std::max<size_t>(10, static_cast<size_t>(n) + 2), 0);
    desc_.size = n;
    desc_.data = buffer_.data();
}

// The source must not lie in this variable's own buffer or blob block, because AllocData
// overwrites the one and releases the other before the copy.
void TIBXSQLVAR::StoreBytes(int dataType, const void* bytes, int32_t n) {
    desc_.data_type = static_cast<int16_t>(dataType);
    AllocData(n);
    if (n > 0) std::memcpy(buffer_.data(), bytes, static_cast<size_t>(n));
    dataLength_ = n;
}

// A parameter used twice in a statement has one variable per use, and a lookup by name finds only
// the first. Applying the change to each variable with an equal name gives all uses the same
// value. Fields have no siblings, so for them only the variable itself changes.
template <class F>
void TIBXSQLVAR::ForSelfAndSiblings(F&& apply) {
    apply(*this);
    isSet_ = true;
    if (!siblings_) return;
    const std::string name = GetName();
    for (int i = 0; i < siblings_->GetCount(); ++i) {
        TIBXSQLVAR* other = siblings_->GetXSQLVAR(i);
        if (other != this && other->GetName() == name) {
            apply(*other);
            other->isSet_ = true;
        }
    }
}

// A blob variable stays a blob, and an empty text clears it; any other variable turns into a
// string, whatever type was declared.
void TIBXSQLVAR::SetAsString(std::string_view value) {
    ForSelfAndSiblings([value](TIBXSQLVAR& v) {
        if (v.IsBlob()) {
            if (value.empty())
                v.Clear();
            else
                v.StoreBytes(KX_DT_BLOB, value.data(), static_cast<int32_t>(value.size()));
        } else {
            v.StoreBytes(KX_DT_STRING, value.data(), static_cast<int32_t>(value.size()));
        }
    });
}

void TIBXSQLVAR::SetAsBinary(std::string_view bytes) {
    ForSelfAndSiblings([bytes](TIBXSQLVAR& v) {
        if (bytes.empty()) {
            // Clear leaves the type alone, so it is set to blob here and an empty value still
            // binds as one.
            v.Clear();
            v.desc_.data_type = KX_DT_BLOB;
        } else {
            v.StoreBytes(KX_DT_BLOB, bytes.data(), static_cast<int32_t>(bytes.size()));
        }
    });
}

void TIBXSQLVAR::SetNull() {
    ForSelfAndSiblings([](TIBXSQLVAR& v) { v.Clear(); });
}

void TIBXSQLVAR::SetAsInteger(int32_t value) {
    ForSelfAndSiblings([value](TIBXSQLVAR& v) { v.StoreBytes(KX_DT_INTEGER, &value, 4); });
}

void TIBXSQLVAR::SetAsInt64(int64_t value) {
    ForSelfAndSiblings([value](TIBXSQLVAR& v) { v.StoreBytes(KX_DT_LARGEINT, &value, 8); });
}

void TIBXSQLVAR::SetAsDouble(double value) {
    ForSelfAndSiblings([value](TIBXSQLVAR& v) { v.StoreBytes(KX_DT_FLOAT, &value, 8); });
}

void TIBXSQLVAR::SetAsDateTime(double value) {
    ForSelfAndSiblings([value](TIBXSQLVAR& v) { v.StoreBytes(KX_DT_DATETIME, &value, 8); });
}

void TIBXSQLVAR::LoadFromStream(std::istream& stream) {
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // An empty stream leaves the present value as it is.
    if (bytes.empty()) return;
    desc_.data_type = KX_DT_BLOB;
    AllocData(static_cast<int32_t>(bytes.size()));
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
}

void TIBXSQLVAR::SaveToStream(std::ostream& stream) {
    if (!IsParam()) FetchBlob();
    if (desc_.size > 0) stream.write(GetData(), desc_.size);
}

bool TIBXSQLVAR::IsBlob() const { return IsBlobType(desc_.data_type); }

// Looks at the declared type, because desc_ may have become a blob or a string since then.
bool TIBXSQLVAR::IsTextDeclared() const {
    return declaredType_ == KX_DT_STRING || declaredType_ == KX_DT_MEMO;
}

bool TIBXSQLVAR::IsParam() const { return TrimView(cursorName_).empty(); }

bool TIBXSQLVAR::GetIsNull() {
    // A parameter is null while it holds no bytes. A field below is looked up by the provider in
    // the row the cursor stands on, not in the copy held here.
    if (IsParam()) return dataLength_ < 1;
    return (library_->GetFieldAttrib(cursorName_, GetName()) & KX_FIELD_ATTRIB_NULL) ==
           KX_FIELD_ATTRIB_NULL;
}

// Drops the earlier block and points desc_ straight into the new one, without a copy. Pointers
// from GetData therefore last only until the next fetch, clear or set. Without a block the
// variable is left empty and the result is false.
bool TIBXSQLVAR::FetchBlob() {
    Clear();
    int32_t size = 0;
    const void* block = library_->GetBlobValue(cursorName_, GetName(), size);
    if (!block) return false;
    blobBlock_ = block;
    desc_.data = const_cast<void*>(block);
    desc_.size = size;
    dataLength_ = size;
    return true;
}

std::string TIBXSQLVAR::GetAsString() {
    // A field's blob is fetched again on each call, because loading a row records only its length.
    if (!IsParam() && IsBlob()) {
        if (!FetchBlob()) return {};
        return std::string(GetData(), static_cast<size_t>(desc_.size));
    }
    // The size is tested first, which spares the provider call for an empty value.
    if (desc_.size <= 0 || GetIsNull()) return {};
    int t = desc_.data_type;
    if (IsIntType(t)) return std::to_string(GetAsInteger());
    if (t == KX_DT_LARGEINT) return std::to_string(GetAsInt64());
    if (IsFloatType(t)) return DbFloatToText(GetAsDouble());
    if (IsDateType(t)) return DbDateTimeToText(GetAsDateTime(), t);
    return std::string(GetData(), static_cast<size_t>(desc_.size));
}

// Only the end is trimmed; leading blanks belong to the value.
std::string TIBXSQLVAR::GetAsTrimString() {
    std::string s = GetAsString();
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
    return s;
}

std::string TIBXSQLVAR::GetAsHTML() {
    if (IsBlob() || IsParam()) return GetAsTrimString();
    return StrToHtml(GetAsString());
}

int32_t TIBXSQLVAR::GetAsInteger() const {
    if (desc_.size <= 0) return 0;
    int t = desc_.data_type;
    // Only the low 32 bits of a larger number survive, while the fractional types on the next line
    // are cut toward zero, 2.9 to 2.
    if (t == KX_DT_LARGEINT) return static_cast<int32_t>(GetAsInt64());
    if (IsFloatType(t) || IsDateType(t)) return static_cast<int32_t>(GetAsDouble());
    // Reads the leading number and ignores the rest: "12abc" gives 12, and text without a number
    // gives 0.
    if (t == KX_DT_STRING) return static_cast<int32_t>(std::strtol(GetData(), nullptr, 10));
    int32_t v;
    // Integer fields are stored as four bytes whatever their declared width, so this one copy fits
    // them all. memcpy avoids relying on the buffer's alignment.
    std::memcpy(&v, GetData(), 4);
    return v;
}

int64_t TIBXSQLVAR::GetAsInt64() const {
    if (desc_.size <= 0) return 0;
    int t = desc_.data_type;
    if (t == KX_DT_LARGEINT) {
        int64_t v;
        std::memcpy(&v, GetData(), 8);
        return v;
    }
    if (t == KX_DT_STRING) return std::strtoll(GetData(), nullptr, 10);
    if (IsFloatType(t) || IsDateType(t)) return static_cast<int64_t>(GetAsDouble());
    // The integer types are widened from their four stored bytes.
    return GetAsInteger();
}

// The three number getters call each other but cannot loop: each reads its own stored form
// directly and only hands the other types on. Float and date values end here, large integers in
// GetAsInt64 and the small ones in GetAsInteger.
double TIBXSQLVAR::GetAsDouble() const {
    if (desc_.size <= 0) return 0;
    int t = desc_.data_type;
    if (IsFloatType(t) || IsDateType(t)) {
        double v;
        std::memcpy(&v, GetData(), 8);
        return v;
    }
    if (t == KX_DT_STRING) return std::strtod(GetData(), nullptr);
    if (t == KX_DT_LARGEINT) return static_cast<double>(GetAsInt64());
    if (IsIntType(t)) return GetAsInteger();
    double v;
    std::memcpy(&v, GetData(), 8);
    return v;
}

double TIBXSQLVAR::GetAsDateTime() const { return GetAsDouble(); }

// Takes one value of the current row from a provider block. The variable is cleared first, so a
// length of 0 leaves it empty instead of showing the previous row's value.
void TIBXSQLVAR::LoadValue(const void* block) {
    const uint32_t length = kx_value_length(block);
    const int t = desc_.data_type;
    Clear();
    if (t == KX_DT_STRING) {
        if (length > 0) StoreBytes(KX_DT_STRING, kx_value_text(block), static_cast<int32_t>(length));
    } else if (IsIntType(t)) {
        if (length > 0) {
            // Stored with the field's own type but always as four bytes, which is what
            // GetAsInteger reads back.
            int32_t v = kx_value_int(block);
            StoreBytes(t, &v, 4);
        }
    } else if (t == KX_DT_LARGEINT) {
        if (length > 0) {
            int64_t v = kx_value_int64(block);
            StoreBytes(t, &v, 8);
        }
    } else if (IsFloatType(t) || IsDateType(t)) {
        if (length > 0) {
            double v = kx_value_double(block);
            StoreBytes(t, &v, 8);
        }
    } else if (IsBlobType(t)) {
        // Only the length is noted; the bytes are fetched when asked for. All blob kinds become
        // KX_DT_BLOB here, and declaredType_ still tells text from binary.
        dataLength_ = static_cast<int32_t>(length);
        desc_.data_type = KX_DT_BLOB;
    }
    // The value came from the row and was not set by a caller.
    isSet_ = false;
}

// ----------------------------------------------------------------- TIBXSQLDA

TIBXSQLDA::TIBXSQLDA() = default;

TIBXSQLDA::~TIBXSQLDA() {
    // The fields go first because their blob blocks are returned through the library, then the
    // cursor is closed, and last the database forgets this list so that its Close does not reach a
    // destroyed object.
    Clear();
    if (library_ && !cursorName_.empty()) library_->CloseTable(cursorName_);
    if (database_) database_->UnregisterList(this);
}

// A list bound this way is not known to any TIBDatabase and is not detached by one, so the caller
// must keep the library alive as long as the list uses it.
void TIBXSQLDA::Bind(TDBLIBRARY* library, TDBHandle handle) {
    if (database_) database_->UnregisterList(this);
    database_ = nullptr;
    library_ = library;
    handle_ = handle;
}

void TIBXSQLDA::Bind(TIBDatabase* database) {
    if (database_ != database) {
        if (database_) database_->UnregisterList(this);
        database_ = database;
        database_->RegisterList(this);
    }
    // Refreshed even when the database is the same, since closing and opening it replaces both.
    // The database must not be null.
    library_ = database->Library();
    handle_ = database->Handle();
}

void TIBXSQLDA::Detach() {
    // Runs while the library is still loaded, so the fields can return their blobs. The cursor is
    // not closed here, as it goes with the connection, and the caller empties its own set of
    // lists. With database_ null a later Bind registers the list again.
    Clear();
    cursorName_.clear();
    library_ = nullptr;
    handle_ = 0;
    database_ = nullptr;
}

void TIBXSQLDA::SetCallback(kx_param_callback callback, void* userData) {
    callback_ = callback;
    userData_ = userData;
}

void TIBXSQLDA::Clear() {
    // vars_ and names_ run in parallel: entry i of one belongs to entry i of the other, so they
    // are emptied and filled together.
    vars_.clear();
    names_.clear();
}

void TIBXSQLDA::Open(const std::string& sql) {
    Clear();
    if (!cursorName_.empty()) {
        if (library_) library_->CloseTable(cursorName_);
        cursorName_.clear();
    }
    sql_ = sql;
    // An empty text is the way to close: the old fields and cursor are gone by now and nothing new
    // is opened.
    if (sql.empty()) return;
    if (!library_) throw EAssertionFailed("No database library bound to the statement");
    // With handle 5 and counter 12 the name is "table_5_12".
    const std::string cursor = "table_" + std::to_string(handle_) + "_" +
                               std::to_string(++g_cursorNumber);
    const kx_field_list* fields = library_->OpenTable(handle_, cursor, sql, userData_, callback_);
    // Throws before cursorName_ is set, so after a failed open the list has no cursor to close.
    CheckDBResult(fields != nullptr, library_, "");
    cursorName_ = cursor;
    try {
        for (int i = 0; i < fields->count; ++i) {
            kx_field_entry entry = fields->fields[i];
            if (entry.name[0] == '\0') {
                std::string index = std::to_string(i);
                // A column without a name gets its position counted from 0, so the third one is
                // found as "2". The entry is a copy, which leaves the provider's list untouched.
                std::memcpy(entry.name, index.c_str(), index.size() + 1);
            }
            std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
            // Fields are looked up by name, so two columns of the same name could not be told
            // apart. Case does not count: "ID" and "id" collide, and the query needs an alias.
            if (IndexOf(name) >= 0)
                throw EDBError("Field \"" + name + "\" already exists. " + sql);
            vars_.push_back(std::make_unique<TIBXSQLVAR>(library_, entry, cursorName_));
            names_.push_back(UpperAscii(name));
        }
        LoadCurrentRow();
    } catch (...) {
        // Whatever fails while the fields are built, the cursor is already open. The fields are
        // dropped first, then the cursor is closed, and the list ends up as if never opened.
        Clear();
        library_->CloseTable(cursorName_);
        cursorName_.clear();
        throw;
    }
}

// Returns false without touching the fields when no cursor is open or it is past the last row.
bool TIBXSQLDA::LoadCurrentRow() {
    if (cursorName_.empty() || library_->TableEof(cursorName_)) return false;
    for (auto& var : vars_) {
        const void* block = library_->GetFieldValue(cursorName_, var->GetName());
        if (block) var->LoadValue(block);
    }
    return true;
}

TIBXSQLVAR* TIBXSQLDA::GetXSQLVAR(int i) {
    if (i < 0 || i >= GetCount())
        throw EDBError("XSQLVAR[" + std::to_string(i) + "] not found.");
    // The list keeps ownership; the pointer is good until the list is cleared, reopened or
    // detached.
    return vars_[static_cast<size_t>(i)].get();
}

std::string TIBXSQLDA::GetNames() const {
    std::string out;
    for (const auto& v : vars_) out += v->GetName() + "\r\n";
    return out;
}

// Blanks around the name and the case of ASCII letters do not matter. When a parameter name occurs
// more than once, the first index is returned.
int TIBXSQLDA::IndexOf(std::string_view name) const {
    std::string key = UpperAscii(NormalizeName(name));
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == key) return static_cast<int>(i);
    return -1;
}

TIBXSQLVAR* TIBXSQLDA::AddXSQLVAR(const std::string& name, int dataType, int32_t size,
                                  int attributes) {
    std::string n = NormalizeName(name).substr(0, 31);
    // Equal names are allowed here, unlike for columns; passing this list lets the variable reach
    // its namesakes. The returned pointer survives later additions, because the vector moves only
    // the unique_ptr and not the variable.
    vars_.push_back(std::make_unique<TIBXSQLVAR>(library_, n, dataType, size, attributes, this));
    names_.push_back(UpperAscii(n));
    return vars_.back().get();
}

std::string TIBXSQLDA::NormalizeName(std::string_view name) const {
    std::string_view n = TrimView(name);
    // For this provider "@id" and "id" name the same parameter. Only one "@" is removed, and
    // without a bound library the name is only trimmed.
    if (library_ && library_->ProviderKind() == "msql" && !n.empty() && n.front() == '@')
        n.remove_prefix(1);
    return std::string(n);
}

}  // namespace kx
