#pragma once
// The values a script computes with, and the values a host hands in and gets
// back (variants of a call by name, host functions, bound variables).
//
// Records and static arrays are copied on assignment; a value read from a
// variable shares its storage until it is stored somewhere (Clone). Dynamic
// arrays and objects share their storage as Delphi's references do.
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx {

enum class TScriptValueKind : uint8_t {
    Unassigned,  // a variant nobody has set
    Null,
    Integer,     // every integer type, enumerations, Boolean as 0/1 in Boolean
    Float,       // Extended, Double, Currency, TDateTime
    Boolean,
    String,      // string and Char (one character)
    Array,       // static and dynamic arrays
    Record,
    Set,
    Routine,     // a procedural value
    Object,      // an instance of a script class (exceptions) or a host object
    Reference,   // a var parameter's slot: points at the caller's variable
};

class TScriptValue;
struct TScriptRoutine;
struct TScriptHostEntry;
struct TScriptType;

// The bytes the values of one engine hold in arrays and records: what
// bounds a run's memory.
struct TScriptMemory {
    int64_t used = 0;
};

// The shared storage of arrays, records, sets and objects.
struct TScriptBox {
    TScriptBox() = default;
    // A copy holds as much as the original: it is charged the same.
    TScriptBox(const TScriptBox& other);
    TScriptBox& operator=(const TScriptBox&) = delete;
    ~TScriptBox();

    std::vector<TScriptValue> items;
    std::bitset<256> bits;                  // a set's members
    bool byValue = false;                   // a record or static array: copied on assignment
    const TScriptType* classType = nullptr; // an object's class
    std::shared_ptr<TScriptHostEntry> host; // a host object's entry (its table knows when it dies)
    // The account the box's bytes are charged to, and how many; given back
    // when the box dies.
    std::shared_ptr<TScriptMemory> account;
    int64_t charged = 0;
};

class TScriptValue {
public:
    TScriptValue() : i(0) {}
    static TScriptValue Int(int64_t v) { return Make(TScriptValueKind::Integer, v); }
    static TScriptValue Float(double v) {
        TScriptValue r;
        r.kind = TScriptValueKind::Float;
        r.f = v;
        return r;
    }
    static TScriptValue Bool(bool v) { return Make(TScriptValueKind::Boolean, v ? 1 : 0); }
    static TScriptValue Str(std::string v) {
        TScriptValue r;
        r.kind = TScriptValueKind::String;
        r.s = std::move(v);
        return r;
    }
    static TScriptValue NullValue() { return Make(TScriptValueKind::Null, 0); }
    static TScriptValue RoutineValue(const TScriptRoutine* routine) {
        TScriptValue r;
        r.kind = TScriptValueKind::Routine;
        r.routine = routine;
        return r;
    }
    static TScriptValue Ref(TScriptValue* target) {
        TScriptValue r;
        r.kind = TScriptValueKind::Reference;
        r.ref = target;
        return r;
    }
    static TScriptValue Boxed(TScriptValueKind kind, std::shared_ptr<TScriptBox> box) {
        TScriptValue r;
        r.kind = kind;
        r.box = std::move(box);
        return r;
    }

    bool IsNull() const { return kind == TScriptValueKind::Null; }
    bool IsEmpty() const { return kind == TScriptValueKind::Unassigned; }
    // A copy that shares nothing a later assignment may change: records and
    // static arrays are copied down to their dynamic arrays.
    TScriptValue Clone() const;

    TScriptValueKind kind = TScriptValueKind::Unassigned;
    union {
        int64_t i;
        double f;
        const TScriptRoutine* routine;
        TScriptValue* ref;
    };
    std::string s;
    std::shared_ptr<TScriptBox> box;

private:
    static TScriptValue Make(TScriptValueKind kind, int64_t v) {
        TScriptValue r;
        r.kind = kind;
        r.i = v;
        return r;
    }
};

using TScriptValues = std::vector<TScriptValue>;

inline TScriptBox::TScriptBox(const TScriptBox& other)
    : items(other.items), bits(other.bits), byValue(other.byValue), classType(other.classType), host(other.host),
      account(other.account), charged(other.charged) {
    if (account) account->used += charged;
}

// Out of the class: its items' type is complete only here.
inline TScriptBox::~TScriptBox() {
    if (account) account->used -= charged;
}

}  // namespace kx
