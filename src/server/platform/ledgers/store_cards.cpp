// Store cards and intervals: property values of the special kinds 1 (a
// quantity in DATA) and 2 (an interval from DATA to DATA_TO). A transfer
// moves a quantity, or a piece of an interval, from one value to another of
// the same property; a split puts it into a new object made like the
// value's own object. Each operation is one transaction: every value is
// read and the user's R_UPDATE on every object touched is checked before
// anything is written, and a failing step undoes the steps before it.
// Both generations: 3.x rows go by their two-part keys.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/record_rights.h"

namespace kx {

namespace {

constexpr int kStoreCard = 1;
constexpr int kInterval = 2;

struct TKindValue {
    TRPL_KEY id;
    TRPL_KEY object;
    TRPL_KEY property;
    std::string data, dataTo, extension;
};

// The row of a value: 4.x by OPROP_ID, 3.x by its two-part key.
std::string ValueWhere(bool v4, const std::string& alias = {}) {
    return v4 ? alias + "OPROP_ID=:ID" : alias + "RPL_GUID_DB=:DB and " + alias + "RPL_GUID_ID=:ID";
}

void BindKey(TPlatformSQL& q, bool v4, const TRPL_KEY& key, const char* db = "DB", const char* id = "ID") {
    q.ParamByName(id).SetAsInt64(key.ID);
    if (!v4) q.ParamByName(db).SetAsInt64(key.DbID);
}

// The user may change the value's object (and, on 4.x, the value itself).
void CheckValueRights(TPlatform& p, const TKindValue& v) {
    if (!p.Is4x()) {
        CheckObjectWriteRight(p, v.object);
        return;
    }
    CheckObjectUpdateRight(p, v.object.ID);
    CheckValueUpdateRight(p, false, v.id.ID);
}

// A live value of the given special kind; raises otherwise.
TKindValue ReadValue(TPlatform& p, const TRPL_KEY& key, int specialKind) {
    const bool v4 = p.Is4x();
    TPlatformSQL q(p, v4 ? "select 0 as OBJECT_DB, OP.OBJECT_ID, 0 as PROPERTY_DB, OP.PROPERTY_ID, OP.DATA, "
                           "OP.DATA_TO, OP.EXTENSION, P.SPECIAL_KIND from OBJECT_PROPS OP join PROPERTIES P on "
                           "P.PROPERTY_ID=OP.PROPERTY_ID where " +
                               ValueWhere(v4, "OP.") + " and OP.STATE_FLAG=0"
                         : "select OP.OBJECTS_DB, OP.OBJECTS_ID, OP.PROPERTIES_DB, OP.PROPERTIES_ID, OP.DATA, "
                           "OP.DATA_TO, OP.EXTENSION, P.SPECIAL_KIND from OBJECT_PROPS OP join PROPERTIES P on "
                           "P.RPL_GUID_DB=OP.PROPERTIES_DB and P.RPL_GUID_ID=OP.PROPERTIES_ID where " +
                               ValueWhere(v4, "OP.") + " and OP.STATE_FLAG=0");
    BindKey(q, v4, key);
    q.ExecQuery();
    if (q.Eof()) throw EDBError("Property value not found");
    if (q.Fields(7).GetIsNull() || q.Fields(7).GetAsInteger() != specialKind)
        throw EDBError(specialKind == kStoreCard ? "Not a store card value" : "Not an interval value");
    TKindValue v{v4 ? TRPL_KEY{0, key.ID} : key,
                 {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()},
                 {q.Fields(2).GetAsInt64(), q.Fields(3).GetAsInt64()},
                 q.Fields(4).GetAsTrimString(),
                 q.Fields(5).GetAsTrimString(),
                 q.Fields(6).GetAsTrimString()};
    q.Close();
    CheckValueRights(p, v);
    return v;
}

// Two values of one property: a transfer never mixes properties.
void RequireSameProperty(const TKindValue& a, const TKindValue& b) {
    if (a.property != b.property) throw EDBError("Values of different properties");
    if (a.id == b.id) throw EDBError("Source and destination are the same value");
}

// A number of a value or request; an empty value counts as 0 when allowed.
double Number(const std::string& text, bool emptyIsZero) {
    if (text.empty() && emptyIsZero) return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw EDBError("'" + text + "' is not a valid number");
    return value;
}

// The text of a computed quantity; a sum beyond the largest number is
// refused, as its text could not be read back.
std::string NumberText(double value) {
    if (!std::isfinite(value)) throw EDBError("The result is outside the number range");
    char text[64];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The quantity a request takes from a store card: positive and not more than it holds.
double TakenQuantity(const TKindValue& source, const std::string& data) {
    const double quantity = Number(data, false);
    if (quantity <= 0) throw EDBError("The quantity must be positive");
    if (quantity > Number(source.data, true)) throw EDBError("Not enough quantity");
    return quantity;
}

struct TInterval {
    double from = 0, to = 0;
};

TInterval IntervalOf(const std::string& from, const std::string& to) {
    TInterval i{Number(from, false), Number(to, false)};
    if (i.from > i.to) throw EDBError("Invalid interval");
    return i;
}

// What stays of an interval once a piece at one of its ends is taken.
TInterval Remainder(const TKindValue& source, const TInterval& piece) {
    const TInterval whole = IntervalOf(source.data, source.dataTo);
    if (piece.from < whole.from || piece.to > whole.to || (piece.from == whole.from && piece.to == whole.to))
        throw EDBError("The piece must lie inside the interval");
    if (piece.from == whole.from) return {piece.to, whole.to};
    if (piece.to == whole.to) return {whole.from, piece.from};
    throw EDBError("The piece must begin or end the interval");
}

// An interval that takes a piece adjoining it; an empty one takes the piece.
TInterval JoinedInterval(const TKindValue& target, const TInterval& piece) {
    if (target.data.empty() && target.dataTo.empty()) return piece;
    const TInterval i = IntervalOf(target.data, target.dataTo);
    if (i.to == piece.from) return {i.from, piece.to};
    if (piece.to == i.from) return {piece.from, i.to};
    throw EDBError("The intervals do not adjoin");
}

void WriteValue(TPlatform& p, const TRPL_KEY& id, const std::string& data, const std::string* dataTo) {
    TPlatformSQL q(p, std::string("update OBJECT_PROPS set DATA=:DATA") + (dataTo ? ", DATA_TO=:DATA_TO" : "") +
                          " where " + ValueWhere(p.Is4x()));
    q.ParamByName("DATA").SetAsString(data);
    if (dataTo) q.ParamByName("DATA_TO").SetAsString(*dataTo);
    BindKey(q, p.Is4x(), id);
    q.ExecQuery();
    if (q.RowsAffected != 1) throw EDBError("Property value not found");
}

// The class and name of the value's object, to make its like.
struct TObjectLike {
    TRPL_KEY classKey;
    bool noName = false;
    std::string name;
};

TObjectLike ObjectLike(TPlatform& p, const TKindValue& source) {
    const bool v4 = p.Is4x();
    TPlatformSQL q(p, v4 ? "select CSOL_ID, CLASS_ID, NAME from OBJECTS where OBJECT_ID=:ID"
                         : "select CLASSES_DB, CLASSES_ID, NAME from OBJECTS where RPL_GUID_DB=:DB and "
                           "RPL_GUID_ID=:ID");
    BindKey(q, v4, source.object);
    q.ExecQuery();
    if (q.Eof()) throw EDBError("Object not found");
    TObjectLike like{{q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()},
                     q.Fields(2).GetIsNull(),
                     q.Fields(2).GetAsTrimString()};
    q.Close();
    return like;
}

// A new object under parent (4.x: in the parent key's solution; 3.x: at the
// top of the tree for an empty parent); its key.
TRPL_KEY MakeObject(TPlatform& p, const TRPL_KEY& parent, int64_t levelIndex, const TObjectLike& like) {
    const bool v4 = p.Is4x();
    if (v4 && parent.DbID == 0) throw EDBError("Undefined SOL_ID");
    TPlatformSQL make(p, v4 ? "select 0 as SOL_DB, OBJECT_ID from make_new_object(:SOL, :PARENT, :CDB, :CLASS, "
                              ":NAME, :LEVEL)"
                            : "select RPL_GUID_DB, RPL_GUID_ID from make_new_object(:SOL, :PARENT, :CDB, :CLASS, "
                              ":NAME, :LEVEL)");
    if (!v4 && parent.IsEmpty()) {
        make.ParamByName("SOL").SetNull();
        make.ParamByName("PARENT").SetNull();
    } else {
        make.ParamByName("SOL").SetAsInt64(parent.DbID);
        make.ParamByName("PARENT").SetAsInt64(parent.ID);
    }
    make.ParamByName("CDB").SetAsInt64(like.classKey.DbID);
    make.ParamByName("CLASS").SetAsInt64(like.classKey.ID);
    if (like.noName) make.ParamByName("NAME").SetNull();
    else make.ParamByName("NAME").SetAsString(like.name);
    make.ParamByName("LEVEL").SetAsInt64(levelIndex);
    make.ExecQuery();
    if (!FirstValueFound(make)) throw EDBError("Unknown error");
    const TRPL_KEY key{v4 ? parent.DbID : make.Fields(0).GetAsInt64(), make.Fields(1).GetAsInt64()};
    make.Close();
    if (key.ID == 0) throw EDBError("Unknown error");
    return key;
}

// A new object under parent made like the source value's object, holding
// the value given of the source's property; its key.
TRPL_KEY NewHolder(TPlatform& p, const TRPL_KEY& parent, int64_t levelIndex, const TKindValue& source,
                   const std::string& data, const std::string& dataTo) {
    const bool v4 = p.Is4x();
    const TRPL_KEY key = MakeObject(p, parent, levelIndex, ObjectLike(p, source));
    // The class may give the new object the property already: its value is set.
    TPlatformSQL update(p, v4 ? "update OBJECT_PROPS set DATA=:DATA, DATA_TO=:DATA_TO, EXTENSION=:EXT where "
                                "OBJECT_ID=:OBJ and PROPERTY_ID=:PROP and STATE_FLAG=0"
                              : "update OBJECT_PROPS set DATA=:DATA, DATA_TO=:DATA_TO, EXTENSION=:EXT where "
                                "OBJECTS_DB=:OBJ_DB and OBJECTS_ID=:OBJ and PROPERTIES_DB=:PROP_DB and "
                                "PROPERTIES_ID=:PROP and STATE_FLAG=0");
    TPlatformSQL insert(p, v4 ? "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) values "
                                "(:OBJ, :PROP, :DATA, :DATA_TO, :EXT)"
                              : "insert into OBJECT_PROPS (OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, "
                                "DATA, DATA_TO, EXTENSION) values (:OBJ_DB, :OBJ, :PROP_DB, :PROP, :DATA, :DATA_TO, "
                                ":EXT)");
    for (TPlatformSQL* q : {&update, &insert}) {
        BindKey(*q, v4, key, "OBJ_DB", "OBJ");
        BindKey(*q, v4, source.property, "PROP_DB", "PROP");
        q->ParamByName("DATA").SetAsString(data);
        q->ParamByName("DATA_TO").SetAsString(dataTo);
        q->ParamByName("EXT").SetAsString(source.extension);
        q->ExecQuery();
        if (q->RowsAffected > 0) break;
    }
    return key;
}

// A value key of a depot row: 4.x OPROP_ID, 3.x RPL_GUID_DB and RPL_GUID_ID.
TRPL_KEY RowValueKey(bool v4, const XmlNode& row) {
    if (v4) return {0, ElementIntStrict(row, "OPROP_ID")};
    return {ElementIntStrict(row, "RPL_GUID_DB"), ElementIntStrict(row, "RPL_GUID_ID")};
}

void WriteRowValueKey(TDataSetWriter& writer, bool v4, const TRPL_KEY& key) {
    if (v4) {
        writer.WriteIntegerField("OPROP_ID", key.ID);
        return;
    }
    writer.WriteIntegerField("RPL_GUID_DB", key.DbID);
    writer.WriteIntegerField("RPL_GUID_ID", key.ID);
}

}  // namespace

bool TPlatform::StoreCardTransfer(const TRPL_KEY& source, const TRPL_KEY& destination, std::string& errorText,
                                  const std::string& data) {
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const TKindValue from = ReadValue(*this, source, kStoreCard);
        const TKindValue to = ReadValue(*this, destination, kStoreCard);
        RequireSameProperty(from, to);
        const double quantity = TakenQuantity(from, data);
        WriteValue(*this, from.id, NumberText(Number(from.data, true) - quantity), nullptr);
        WriteValue(*this, to.id, NumberText(Number(to.data, true) + quantity), nullptr);
        return true;
    });
}

bool TPlatform::StoreCardSplit(const TRPL_KEY& source, const TRPL_KEY& parent, std::string& errorText,
                               TRPL_KEY& newKey, int64_t levelIndex, const std::string& data) {
    int count = 0;
    return StoreCardDeliver(source, parent, errorText, count, newKey, levelIndex, data);
}

bool TPlatform::StoreCardDeliver(const TRPL_KEY& source, const TRPL_KEY& parent, std::string& errorText, int& count,
                                 TRPL_KEY& firstNewKey, int64_t levelIndex, const std::string& data) {
    count = 0;
    firstNewKey = {};
    // data: the quantities delivered, separated by ";", one new object each.
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = data.find(';', start);
        parts.push_back(data.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int made = 0;
    TRPL_KEY first;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        TKindValue from = ReadValue(*this, source, kStoreCard);
        for (const std::string& part : parts) {
            const double quantity = TakenQuantity(from, part);
            from.data = NumberText(Number(from.data, true) - quantity);
            const TRPL_KEY key = NewHolder(*this, parent, levelIndex, from, NumberText(quantity), "");
            if (made++ == 0) first = key;
            if (levelIndex >= 0) ++levelIndex;
        }
        WriteValue(*this, from.id, from.data, nullptr);
        return true;
    });
    if (ok) {
        count = made;
        firstNewKey = first;
    }
    return ok;
}

bool TPlatform::IntervalTransfer(const TRPL_KEY& source, const TRPL_KEY& destination, std::string& errorText,
                                 const std::string& dataTo, const std::string& data) {
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const TKindValue from = ReadValue(*this, source, kInterval);
        const TKindValue to = ReadValue(*this, destination, kInterval);
        RequireSameProperty(from, to);
        const TInterval piece = IntervalOf(data, dataTo);
        const TInterval rest = Remainder(from, piece);
        const TInterval joined = JoinedInterval(to, piece);
        for (const auto& [id, i] : {std::pair{from.id, rest}, std::pair{to.id, joined}}) {
            const std::string upper = NumberText(i.to);
            WriteValue(*this, id, NumberText(i.from), &upper);
        }
        return true;
    });
}

bool TPlatform::IntervalSplit(const TRPL_KEY& source, const TRPL_KEY& parent, std::string& errorText,
                              TRPL_KEY& newKey, int64_t levelIndex, const std::string& dataTo,
                              const std::string& data) {
    newKey = {};
    TRPL_KEY made;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        const TKindValue from = ReadValue(*this, source, kInterval);
        const TInterval piece = IntervalOf(data, dataTo);
        const TInterval rest = Remainder(from, piece);
        made = NewHolder(*this, parent, levelIndex, from, NumberText(piece.from), NumberText(piece.to));
        const std::string upper = NumberText(rest.to);
        WriteValue(*this, from.id, NumberText(rest.from), &upper);
        return true;
    });
    if (ok) newKey = made;
    return ok;
}

bool TPlatform::StoreCardDepot(const TRPL_KEY& destinationObject, const TRPL_KEY& destination,
                               std::string& errorText, int& count, std::ostream& out, std::string_view input) {
    count = 0;
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = "Invalid XML";
        return false;
    }
    const bool v4 = Is4x();
    std::vector<TRPL_KEY> taken;
    std::string written;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        TKindValue into = ReadValue(*this, destination, kStoreCard);
        if (destinationObject.ID != 0 && into.object.ID != destinationObject.ID)
            throw EDBError("The value does not belong to the object");
        for (const XmlNode& row : document.root().children()) {
            const TKindValue from = ReadValue(*this, RowValueKey(v4, row), kStoreCard);
            RequireSameProperty(from, into);
            into.data = NumberText(Number(into.data, true) + Number(from.data, true));
            TPlatformSQL gone(*this, "update OBJECT_PROPS set STATE_FLAG=1 where " + ValueWhere(v4) +
                                         " and STATE_FLAG=0");
            BindKey(gone, v4, from.id);
            gone.ExecQuery();
            if (gone.RowsAffected != 1) throw EDBError("Property value not found");
            taken.push_back(from.id);
        }
        WriteValue(*this, into.id, into.data, nullptr);
        std::ostringstream doc;
        TDataSetWriter writer(doc);
        writer.BeginDocument();
        for (const TRPL_KEY& id : taken) {
            writer.BeginRow();
            WriteRowValueKey(writer, v4, id);
            writer.EndRow();
        }
        writer.EndDocument();
        written = doc.str();
        return true;
    });
    if (ok) {
        count = static_cast<int>(taken.size());
        out << written;
    }
    return ok;
}

}  // namespace kx
