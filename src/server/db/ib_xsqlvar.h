#pragma once
// TIBXSQLVAR: one field of a result row or one statement parameter;
// TIBXSQLDA: the list of them (a statement's parameters, or its current row).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/db/db_library.h"

namespace kx {

class TIBXSQLDA;
class TIBDatabase;

// InterBase SQL type code of a provider data type code.
int32_t ProviderTypeToSQLType(int dataType);

// HTML escaping of a value (quotes, &, <, > and a few windows-1250 symbols).
std::string StrToHtml(std::string_view text);
// Every byte that is not a letter, digit, blank, ",", "-", "." or ":" as a
// numeric character reference "&#NN;"; the text ends at its first zero byte.
std::string StrToCharRefs(std::string_view text);

class TIBXSQLVAR {
public:
    // A result field, built from its field list entry.
    TIBXSQLVAR(TDBLIBRARY* library, const kx_field_entry& entry, std::string cursorName);
    // A statement parameter (name already normalised); siblings = its statement's list.
    TIBXSQLVAR(TDBLIBRARY* library, const std::string& name, int dataType, int32_t size,
               int attributes, TIBXSQLDA* siblings);
    ~TIBXSQLVAR();
    TIBXSQLVAR(const TIBXSQLVAR&) = delete;
    TIBXSQLVAR& operator=(const TIBXSQLVAR&) = delete;

    // Releases the value: no data, Size 0, DataLength 0, IsSet false.
    void Clear();
    // A fresh zeroed buffer of n bytes (plus two spare zero bytes).
    void AllocData(int32_t n);

    // Setters of a parameter; each also sets every sibling of exactly the same name.
    void SetAsString(std::string_view value);  // blob kinds: binary bytes; "" = NULL
    void SetAsInteger(int32_t value);
    void SetAsInt64(int64_t value);             // carried as a 64-bit integer (type 25)
    void SetAsDouble(double value);
    void SetAsDateTime(double value);           // days since 1899-12-30
    void SetAsDate(double value) { SetAsDateTime(value); }
    void SetAsTime(double value) { SetAsDateTime(value); }
    // Binary bytes (data type 15), written exactly as given; empty = NULL.
    void SetAsBinary(std::string_view bytes);
    // Sets the value to NULL (and marks it set).
    void SetNull();
    // A non-empty stream becomes the data (type 15); IsSet and DataLength stay.
    void LoadFromStream(std::istream& stream);
    // Fetches the blob (fields) and writes its bytes.
    void SaveToStream(std::ostream& stream);

    std::string GetAsString();
    std::string GetAsTrimString();
    std::string GetAsHTML();
    bool GetIsNull();
    int32_t GetAsInteger() const;
    int64_t GetAsInt64() const;  // exact for type 25, else widened GetAsInteger
    double GetAsDouble() const;
    double GetAsDateTime() const;
    double GetAsDate() const { return GetAsDateTime(); }
    double GetAsTime() const { return GetAsDateTime(); }

    int32_t GetSQLType() const { return desc_.sql_type; }
    int32_t GetSize() const { return desc_.size; }
    int GetDataType() const { return desc_.data_type; }
    std::string GetName() const { return desc_.names[0].name; }
    const char* GetData() const { return static_cast<const char*>(desc_.data); }
    int32_t DeclaredSize() const { return declaredSize_; }
    // The data type the statement or the result declared, whatever value was
    // set since (setters change GetDataType).
    int DeclaredType() const { return declaredType_; }
    // A text column or parameter: CHAR, VARCHAR or BLOB SUB_TYPE 1.
    bool IsTextDeclared() const;
    int32_t DataLength() const { return dataLength_; }
    bool IsSet() const { return isSet_; }
    int Attributes() const { return attributes_; }
    const std::string& CursorName() const { return cursorName_; }
    kx_param_descriptor& Descriptor() { return desc_; }

    // Fetches the blob of the current row into this field; false when none.
    bool FetchBlob();
    bool IsBlob() const;
    bool IsParam() const;
    bool GetModified() const { return IsParam() && isSet_; }

private:
    friend class TIBXSQLDA;
    void SetName(std::string_view name);
    void ReleaseBlob();
    // Applies one setter to this parameter and its same-named siblings.
    template <class F> void ForSelfAndSiblings(F&& apply);
    void StoreBytes(int dataType, const void* bytes, int32_t n);
    // Loads this field from a value block of the provider.
    void LoadValue(const void* block);

    TDBLIBRARY* library_;
    bool isSet_ = false;
    kx_param_descriptor desc_{};
    int32_t declaredSize_ = 0;
    int declaredType_ = 0;
    int32_t dataLength_ = 0;
    const void* blobBlock_ = nullptr;
    int attributes_ = 0;
    TIBXSQLDA* siblings_ = nullptr;
    std::string cursorName_;
    std::vector<char> buffer_;
};

class TIBXSQLDA {
public:
    TIBXSQLDA();
    ~TIBXSQLDA();
    TIBXSQLDA(const TIBXSQLDA&) = delete;
    TIBXSQLDA& operator=(const TIBXSQLDA&) = delete;

    void Bind(TDBLIBRARY* library, TDBHandle handle);
    // Binds to an open database, which detaches the list when it closes.
    void Bind(TIBDatabase* database);
    // Forgets the cursor and the variables without calling the provider
    // (the database is closing and takes its cursors with it).
    void Detach();
    void SetCallback(kx_param_callback callback, void* userData);

    // Closes the old cursor and frees all variables; with a non-empty text
    // opens a new cursor, builds the fields and loads the first row.
    void Open(const std::string& sql);
    // Loads the current row of the cursor; false at the end.
    bool LoadCurrentRow();

    TIBXSQLVAR* GetXSQLVAR(int i);  // raises "XSQLVAR[i] not found."
    TIBXSQLVAR& operator[](int i) { return *GetXSQLVAR(i); }
    int GetCount() const { return static_cast<int>(vars_.size()); }
    // The names, each followed by CR LF.
    std::string GetNames() const;
    // Index of a name, letter case ignored (names normalised); -1 when missing.
    int IndexOf(std::string_view name) const;
    TIBXSQLVAR* AddXSQLVAR(const std::string& name, int dataType, int32_t size, int attributes);
    std::string NormalizeName(std::string_view name) const;
    void Clear();  // frees all variables

    const std::string& SQL() const { return sql_; }
    const std::string& CursorName() const { return cursorName_; }
    TDBLIBRARY* Library() const { return library_; }
    TDBHandle Handle() const { return handle_; }

private:
    std::vector<std::unique_ptr<TIBXSQLVAR>> vars_;
    std::vector<std::string> names_;  // the names of vars_, as given (for lookups)
    std::string sql_;
    std::string cursorName_;
    kx_param_callback callback_ = nullptr;
    void* userData_ = nullptr;
    TDBLIBRARY* library_ = nullptr;
    TDBHandle handle_ = 0;
    TIBDatabase* database_ = nullptr;
};

}  // namespace kx
