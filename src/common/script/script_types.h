#pragma once
// The types of the script dialect as the compile pass knows them. Types
// live as long as the compiled script (owned by its type table); nodes and
// symbols point at them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx {

enum class TScriptTypeKind : uint8_t {
    Integer, Float, Boolean, Char, String, Variant,
    Enum, Set, StaticArray, DynArray, OpenArray, ArrayOfConst, Record,
    Procedural, Class, Nil, EmptySet, Void,
};

enum class TScriptParamMode : uint8_t { Value, Const, Var, Out };

struct TScriptType;
struct TScriptMember;

struct TScriptParam {
    std::string name;
    const TScriptType* type = nullptr;  // nullptr: an untyped var/const parameter
    TScriptParamMode mode = TScriptParamMode::Value;
    bool ByRef() const { return mode == TScriptParamMode::Var || mode == TScriptParamMode::Out; }
};

struct TScriptSignature {
    std::vector<TScriptParam> params;
    const TScriptType* result = nullptr;  // nullptr: a procedure
};

struct TScriptField {
    std::string name;   // as written
    std::string key;    // lower-cased
    const TScriptType* type = nullptr;
};

struct TScriptType {
    TScriptTypeKind kind = TScriptTypeKind::Integer;
    std::string name;               // as declared; empty for an anonymous type
    // Ordinal range (integers, subranges, enumerations, Boolean, Char).
    int64_t low = 0, high = 0;
    int bits = 64;                  // integer width that stored values wrap to
    bool isSigned = true;
    bool currency = false;          // Float: rounded to 4 decimals on store
    std::vector<std::string> names; // Enum: identifiers in order
    const TScriptType* element = nullptr;  // Set, arrays
    const TScriptType* index = nullptr;    // StaticArray: the ordinal index type
    std::vector<TScriptField> fields;      // Record
    TScriptSignature signature;            // Procedural
    const TScriptType* parent = nullptr;   // Class
    const TScriptType* base = nullptr;     // a subrange's or alias's host ordinal type
    // Host classes and interfaces: the declared members (methods and
    // properties, this class's own), the default property, an interface's GUID.
    std::vector<const TScriptMember*> members;
    const TScriptMember* defaultProperty = nullptr;
    std::string guid;
    bool isInterface = false;

    bool IsOrdinal() const {
        return kind == TScriptTypeKind::Integer || kind == TScriptTypeKind::Boolean ||
               kind == TScriptTypeKind::Char || kind == TScriptTypeKind::Enum;
    }
    bool IsNumeric() const { return kind == TScriptTypeKind::Integer || kind == TScriptTypeKind::Float; }
    bool IsStringLike() const { return kind == TScriptTypeKind::String || kind == TScriptTypeKind::Char; }
    bool IsArray() const {
        return kind == TScriptTypeKind::StaticArray || kind == TScriptTypeKind::DynArray ||
               kind == TScriptTypeKind::OpenArray;
    }
    int64_t Count() const { return high - low + 1; }
    // The text a message shows for the type.
    std::string Display() const;
    // A class's field index by lower-cased name; -1 when none.
    int FieldIndex(const std::string& key) const;
    bool InheritsFrom(const TScriptType* cls) const;
    // A member by lower-cased name, this class's first, then its parents';
    // nullptr when none.
    const TScriptMember* FindMember(const std::string& key) const;
    // The default property of the class or of its nearest parent that has one.
    const TScriptMember* DefaultProperty() const;
};

// Owns the types of one compiled script and holds the predefined ones.
class TScriptTypeTable {
public:
    TScriptTypeTable();
    TScriptType* Add(TScriptType type);

    const TScriptType* integer;   // 32-bit signed
    const TScriptType* int64;
    const TScriptType* byte;
    const TScriptType* word;
    const TScriptType* cardinal;
    const TScriptType* shortint;
    const TScriptType* smallint;
    const TScriptType* extended;
    const TScriptType* currency;
    const TScriptType* dateTime;
    const TScriptType* boolean;
    const TScriptType* character;
    const TScriptType* string;
    const TScriptType* variant;
    const TScriptType* nil;
    const TScriptType* voidType;       // what a procedure call gives
    const TScriptType* emptySet;
    const TScriptType* arrayOfConst;
    const TScriptType* tobject;
    const TScriptType* exception;
    const TScriptType* divByZero;      // EDivByZero
    const TScriptType* rangeError;     // ERangeError
    const TScriptType* convertError;   // EConvertError
    const TScriptType* exceptionType;  // TIFException of older scripts
    const TScriptType* stringArray;    // array of string

    // The predefined type names (lower-cased) and their types.
    const std::vector<std::pair<std::string, const TScriptType*>>& Named() const { return named_; }

private:
    std::vector<std::unique_ptr<TScriptType>> owned_;
    std::vector<std::pair<std::string, const TScriptType*>> named_;
    const TScriptType* Named(const char* name, TScriptType type, std::initializer_list<const char*> aliases = {});
};

// SizeOf of a value of the type, as the scripts' 32-bit Delphi lays it out
// (strings, objects and arrays are 4-byte references, Char one byte).
int64_t ScriptTypeSize(const TScriptType* type);
// SizeOf of a type by the name it is written with ("Double", "Single"
// and "Extended" are one type here); -1 for a name without a size of its own.
int64_t ScriptTypeNameSize(const std::string& key);

// Same type, or both the same structure (dynamic arrays, procedural types,
// sets) so that aliases declared apart still match.
bool SameScriptType(const TScriptType* a, const TScriptType* b);
// A value of type from may be stored where type to is expected.
bool ScriptAssignable(const TScriptType* to, const TScriptType* from);

}  // namespace kx
