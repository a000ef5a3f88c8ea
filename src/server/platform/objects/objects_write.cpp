// Object writes: update documents with their change lists, deletes into the
// recycle bin or for good, moves and places among siblings.
#include <ostream>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

// Children of a row or link element that hold change lists, not column values. 3.x statements pass
// them as names to leave out; IsSection spells out the same six, so a new section has to be added
// in both.
constexpr const char* kChangeSections =
    "PROPS_INSERTED,PROPS_UPDATED,PROPS_DELETED,RELS_INSERTED,RELS_UPDATED,RELS_DELETED";
constexpr const char* kKeys3 = "RPL_GUID_DB,RPL_GUID_ID";
// Lock owner and security columns are written by the lock and security
// commands only, never through an update document.
constexpr const char* kObjectColumns4 = "CSOL_ID,CLASS_ID,ICON_ID,NAME,NOTE,STATE_FLAG,SYSTEM_FLAG";
// 4.x updates name the columns that may be set, 3.x updates the ones that may not: the key, which
// finds the row, and the lock owner.
constexpr const char* kProtected3 = "RPL_GUID_DB,RPL_GUID_ID,LOCKED_UN";

// With 2 of 3 rows done and a text X the result is rowsAffected 2/3, X; without a text the part
// from the comma on is left out.
std::string RowsAffectedText(size_t done, size_t given, const std::string& retained) {
    std::string text = "rowsAffected " + std::to_string(done) + "/" + std::to_string(given);
    if (!retained.empty()) text += ", " + retained;
    return text;
}

bool IsSection(const std::string& name) {
    for (std::string_view s : {"PROPS_INSERTED", "PROPS_UPDATED", "PROPS_DELETED", "RELS_INSERTED",
                               "RELS_UPDATED", "RELS_DELETED"})
        if (SameTextAscii(s, name)) return true;
    return false;
}

// Key elements count as columns too, so a row with SOL_ID, OBJECT_ID and PROPS_UPDATED gives 2 and
// one that also has NAME gives 3. Callers compare with 2 to tell whether there is something to
// set.
size_t CountColumns(const XmlNode& row) {
    size_t n = 0;
    for (const XmlNode& child : row.children()) n += IsSection(child.name()) ? 0 : 1;
    return n;
}

// Applies the rows of one update document; keeps the first failure text.
class TObjectUpdater {
public:
    TObjectUpdater(TPlatform& p) : p_(p), v4_(p.Is4x()) {}

    // One object row; true when something of it was written.
    bool ApplyObject(const XmlNode& row, TRPL_KEY& key) {
        // Runs the update of the row itself first and then its change lists; a failed or unmatched
        // update returns before the lists are touched. Failures inside the lists are just
        // retained.
        bool written = false;
        const size_t columns = CountColumns(row);
        const int64_t objectID = v4_ ? ElementInt(row, "OBJECT_ID") : 0;
        // Asked once for the row, also when it brings change lists alone, so that a refusal stops
        // those lists as well.
        if (v4_ && objectID != 0 && !Try([&] { CheckObjectUpdateRight(p_, objectID); })) return false;
        if (columns > 2) {
            int64_t rows = 0;
            const bool ok = Try([&] {
                rows = v4_ ? ExecRecordStatement(p_, "UPDATE OBJECTS SET %s WHERE OBJECT_ID=:OBJECT_ID", row,
                                                 kObjectColumns4)
                           : ExecRecordStatement(p_, "UPDATE OBJECTS SET %s WHERE RPL_GUID_DB=:RPL_GUID_DB AND "
                                                     "RPL_GUID_ID=:RPL_GUID_ID",
                                                 row, {}, std::string(kProtected3) + "," + kChangeSections);
            });
            if (!ok) return false;
            if (rows == 0) {
                Retain(kNoMatchingRecord);
                return false;
            }
            written = true;
        } else if (v4_ && objectID == 0) {
            return false;
        }
        int counted = 0;
        // Sums the list entries that went through. A row with no column of its own to write is a
        // success if this is above 0.
        counted += ApplyValueSection(row.child("PROPS_UPDATED"), false, Op::Update);
        counted += ApplyValueSection(row.child("PROPS_DELETED"), false, Op::Delete);
        counted += ApplyValueSection(row.child("PROPS_INSERTED"), false, Op::Insert);
        counted += ApplyRelsUpdated(row.child("RELS_UPDATED"));
        counted += ApplyRelsDeleted(row.child("RELS_DELETED"));
        counted += ApplyRelsInserted(row.child("RELS_INSERTED"));
        if (!written && counted == 0) return false;
        key = v4_ && written ? TRPL_KEY{0, objectID} : RowKey3(row);
        return true;
    }

    const std::string& Retained() const { return retained_; }

private:
    enum class Op { Update, Delete, Insert };

    // Runs one step so that its exception becomes a false and a retained text; the loops then go
    // on with the next row instead of giving up the document.
    template <class F> bool Try(F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            Retain(OneLineError(e.what()));
            return false;
        }
    }
    void Retain(const std::string& text) {
        if (retained_.empty()) retained_ = text;
    }

    // Value rows of an object (relation false) or of a link; owner: the
    // columns that name a new link as owner on insert.
    int ApplyValueSection(const XmlNode& section, bool relation, Op op, const std::string& ownerColumns = {},
                          const std::string& ownerValues = {}) {
        if (!section) return 0;
        const std::string table = relation ? "OBJ_REL_PROPS" : "OBJECT_PROPS";
        const std::string id = relation ? "ORPROP_ID" : "OPROP_ID";
        const bool v404 = p_.IsDBVersionAtLeast(4, 0, 0, 4);
        int counted = 0;
        for (const XmlNode& row : section.children()) {
            const bool ok = Try([&] {
                // Update and delete name a stored value whose rights can be asked; an insert has
                // no such row yet.
                if (op != Op::Insert && v4_) CheckValueUpdateRight(p_, relation, ElementInt(row, id));
                const std::string where3 = " WHERE RPL_GUID_DB=:RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID";
                switch (op) {
                case Op::Update:
                    if (v4_)
                        ExecRecordStatement(p_, "UPDATE " + table + " SET %s WHERE " + id + " =:" + id, row,
                                            relation ? "OREL_ID,PROPERTY_ID,DATA,DATA_TO,DATA_BINARY,EXTENSION,STATE_FLAG"
                                                     : std::string("DATA,DATA_TO,DATA_BINARY,EXTENSION,STATE_FLAG,FLAG_DB") +
                                                           (v404 ? ",REG_LIST_ID" : ""));
                    else
                        ExecRecordStatement(p_, "UPDATE " + table + " SET %s" + where3, row, {}, kKeys3);
                    break;
                case Op::Delete:
                    // A delete marks the value with STATE_FLAG=1 and leaves the row in the table,
                    // for 3.x too.
                    if (v4_)
                        ExecRecordStatement(p_, "UPDATE " + table + " SET STATE_FLAG=1 WHERE " + id + "=:" + id,
                                            row, id);
                    else
                        ExecRecordStatement(p_, "UPDATE " + table + " SET STATE_FLAG=1" + where3, row, kKeys3);
                    break;
                case Op::Insert: {
                    std::string columns;
                    if (v4_)
                        columns = relation ? "PROPERTY_ID,DATA,DATA_TO,DATA_BINARY,EXTENSION,STATE_FLAG"
                                           : std::string("OBJECT_ID,PROPERTY_ID,DATA,DATA_TO,DATA_BINARY,EXTENSION") +
                                                 (v404 ? ",REG_LIST_ID" : "");
                    // The two %s take the column names and the values of the row. For a new value
                    // of link 57 on 4.x the text is INSERT INTO OBJ_REL_PROPS(OREL_ID,%s)
                    // VALUES(57,%s), so the owner comes from the caller and not from the row.
                    const std::string sql = ownerColumns.empty()
                                                ? "INSERT INTO " + table + "(%s) VALUES(%s)"
                                                : "INSERT INTO " + table + "(" + ownerColumns + ",%s) VALUES(" +
                                                      ownerValues + ",%s)";
                    // The owner columns are left out of the row's columns, as the owner is already
                    // in the statement and a column named twice in an insert is an SQL error.
                    ExecRecordStatement(p_, sql, row, columns,
                                        v4_ ? "OREL_ID" : std::string(kKeys3) + ",OBJECT_RELS_DB,OBJECT_RELS_ID");
                    break;
                }
                }
            });
            counted += ok ? 1 : 0;
        }
        return counted;
    }

    int ApplyRelsUpdated(const XmlNode& section) {
        if (!section) return 0;
        int counted = 0;
        for (const XmlNode& link : section.children()) {
            // More than the two key elements means the link itself changes; a link that just
            // carries value lists skips the update and goes straight to them.
            if (CountColumns(link) > 2) {
                const bool ok = Try([&] {
                    if (v4_)
                        ExecRecordStatement(p_, "UPDATE OBJECT_RELS SET %s WHERE OREL_ID=:OREL_ID", link,
                                            "OBJECT_ID_FROM,OBJECT_ID_TO,RELATION_ID,BIDIRECTIONAL,STATE_FLAG");
                    else
                        ExecRecordStatement(p_, "UPDATE OBJECT_RELS SET %s WHERE RPL_GUID_DB=:RPL_GUID_DB AND "
                                                "RPL_GUID_ID=:RPL_GUID_ID",
                                            link, {}, std::string(kKeys3) + "," + kChangeSections);
                });
                if (!ok) continue;
            }
            // The link counts one and its values one each: a link with two updated values adds 3.
            ++counted;
            counted += ApplyValueSection(link.child("PROPS_UPDATED"), true, Op::Update);
            counted += ApplyValueSection(link.child("PROPS_DELETED"), true, Op::Delete);
            const std::string owner = v4_ ? "OREL_ID" : "OBJECT_RELS_DB,OBJECT_RELS_ID";
            const std::string ownerValues = v4_ ? SqlInt(ElementInt(link, "OREL_ID")) : SqlKey(RowKey3(link));
            counted += ApplyValueSection(link.child("PROPS_INSERTED"), true, Op::Insert, owner, ownerValues);
        }
        return counted;
    }

    int ApplyRelsDeleted(const XmlNode& section) {
        if (!section) return 0;
        int counted = 0;
        for (const XmlNode& link : section.children())
            counted += Try([&] {
                if (v4_)
                    ExecRecordStatement(p_, "UPDATE OBJECT_RELS SET STATE_FLAG=1 WHERE OREL_ID=:OREL_ID", link,
                                        "OREL_ID");
                else
                    ExecRecordStatement(p_, "UPDATE OBJECT_RELS SET STATE_FLAG=1 WHERE RPL_GUID_DB=:RPL_GUID_DB "
                                            "AND RPL_GUID_ID=:RPL_GUID_ID",
                                        link, kKeys3);
            }) ? 1 : 0;
        return counted;
    }

    int ApplyRelsInserted(const XmlNode& section) {
        if (!section) return 0;
        int counted = 0;
        for (const XmlNode& link : section.children()) {
            // Filled inside the lambda and read after it, when the values of the new link need its
            // key.
            std::string ownerValues;
            const bool ok = Try([&] {
                int64_t id = 0;
                if (v4_) {
                    // The key is drawn before the insert instead of being left to the database,
                    // since the values below must name it.
                    SelectInt(p_, "select gen_id(RPL_OBJECT_RELS_ID,1) from RDB$DATABASE", id);
                    ownerValues = SqlInt(id);
                    ExecRecordStatement(p_, "INSERT INTO OBJECT_RELS(OREL_ID, %s) VALUES(" + ownerValues + ", %s)",
                                        link, "OBJECT_ID_FROM,OBJECT_ID_TO,RELATION_ID,BIDIRECTIONAL");
                } else {
                    const TRPL_KEY key = NewKey3(p_, "RPL_OBJECT_RELS_ID");
                    id = key.ID;
                    ownerValues = SqlKey(key);
                    ExecRecordStatement(p_, "INSERT INTO OBJECT_RELS(RPL_GUID_DB,RPL_GUID_ID,%s) VALUES(" +
                                                ownerValues + ",%s)",
                                        link, {}, std::string(kKeys3) + "," + kChangeSections);
                }
                if (id == 0) throw EDBError("Unknown error");
            });
            if (!ok) continue;
            ++counted;
            counted += ApplyValueSection(link.child("PROPS_INSERTED"), true, Op::Insert,
                                         v4_ ? "OREL_ID" : "OBJECT_RELS_DB,OBJECT_RELS_ID", ownerValues);
        }
        return counted;
    }

    TPlatform& p_;
    bool v4_;
    std::string retained_;
};

}  // namespace

bool TPlatform::UpdateObjects(std::string_view input, TRPL_KEYS& keys, std::string& errorText) {
    errorText.clear();
    keys.clear();
    XmlDocument document;
    if (!LoadRequestDocument(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    try {
        TOwnTransaction tr(*this);
        TObjectUpdater updater(*this);
        size_t rows = 0;
        for (const XmlNode& row : document.root().children()) {
            ++rows;
            TRPL_KEY key;
            if (updater.ApplyObject(row, key)) keys.push_back(key);
        }
        bool ok = true;
        // A partial result is a success with a text: two of three rows written gives Finish a true
        // and errorText rowsAffected 2/3 plus the first failure. With none of them written Finish
        // gets false.
        if (keys.size() < rows) {
            errorText = RowsAffectedText(keys.size(), rows, updater.Retained());
            ok = !keys.empty();
        } else {
            // Reached when each row wrote something; a list entry that failed inside such a row
            // still shows in errorText, though Finish gets a true.
            errorText = updater.Retained();
        }
        return tr.Finish(ok, errorText);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

bool TPlatform::DeleteObjects(std::string_view input, std::ostream* out, TRPL_KEY* firstKey, bool purge,
                              int& count, std::string& errorText) {
    errorText.clear();
    count = 0;
    XmlDocument document;
    // The result is looked at after the writer has begun, so a caller that passed out gets a
    // complete document without rows for a bad request too.
    const bool loaded = LoadRequestDocument(input, document);
    try {
        TOwnTransaction tr(*this);
        TDataSetWriter* writer = nullptr;
        std::unique_ptr<TDataSetWriter> owned;
        if (out) {
            owned = std::make_unique<TDataSetWriter>(*out);
            writer = owned.get();
            writer->BeginDocument();
        }
        if (!loaded) {
            errorText = kInvalidRecordList;
            if (writer) writer->EndDocument();
            return tr.Finish(false, errorText);
        }
        const bool v4 = Is4x();
        std::string retained;
        size_t rows = 0;
        for (const XmlNode& row : document.root().children()) {
            ++rows;
            const TRPL_KEY key = v4 ? TRPL_KEY{0, ElementInt(row, "OBJECT_ID")} : RowKey3(row);
            int64_t affected = 0;
            try {
                // Inside the try, so a refusal is retained like an SQL error and the next row
                // still gets its turn.
                CheckObjectTreeRight(*this, v4 ? ElementInt(row, "SOL_ID") : 0, key, TTreeRight::Delete);
                const std::string where =
                    v4 ? " WHERE OBJECT_ID=:OBJECT_ID" : " WHERE RPL_GUID_DB=:RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID";
                // purge removes the row for good; without it the object is marked STATE_FLAG=1,
                // the state that ObjectExists leaves out when asked for live objects.
                affected = ExecRecordStatement(
                    *this, std::string(purge ? "DELETE FROM OBJECTS" : "UPDATE OBJECTS SET STATE_FLAG=1") + where, row,
                    v4 ? "OBJECT_ID" : kKeys3);
                if (affected == 0 && retained.empty()) retained = kNoMatchingRecord;
            } catch (const std::exception& e) {
                if (retained.empty()) retained = OneLineError(e.what());
                affected = 0;
            }
            if (affected == 0) continue;
            if (writer) {
                writer->BeginRow();
                writer->WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
                writer->WriteIntegerField(v4 ? "OBJECT_ID" : "RPL_GUID_ID", key.ID);
                writer->EndRow();
            }
            // Taken once, and just if the caller hands in a key with ID 0; a key left over from an
            // earlier call would stay.
            if (firstKey && firstKey->ID == 0) *firstKey = key;
            ++count;
        }
        bool ok = true;
        // Same rule as in UpdateObjects: one deleted object is enough for a true, and a shortfall
        // shows in the text.
        if (static_cast<size_t>(count) < rows) {
            errorText = RowsAffectedText(count, rows, retained);
            ok = count > 0;
        }
        ok = tr.Finish(ok, errorText);
        if (writer) writer->EndDocument();
        return ok;
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

bool TPlatform::DeleteObject(int64_t solID, const TRPL_KEY& key, bool purge, std::string& errorText) {
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const std::string where = Is4x() ? " WHERE OBJECT_ID=" + SqlInt(key.ID)
                                         : " WHERE RPL_GUID_DB=" + SqlInt(key.DbID) +
                                               " AND RPL_GUID_ID=" + SqlInt(key.ID);
        // Throws on refusal, so the statement below isn't reached. An object that doesn't exist
        // passes the check and shows up as rows equal to 0.
        CheckObjectTreeRight(*this, solID, key, TTreeRight::Delete);
        const int64_t rows =
            ExecCount(*this, std::string(purge ? "DELETE FROM OBJECTS" : "UPDATE OBJECTS SET STATE_FLAG=1") + where);
        // No match still returns true; callers have to read errorText to tell it from a delete
        // that happened.
        if (rows == 0) errorText = kNoMatchingRecord;
        return true;
    });
}

namespace {

// Places among siblings (4.x from 4.0.0.6): the object takes its place and
// the chain of siblings behind it moves one place up until the first gap.
class TSiblingOrder {
public:
    TSiblingOrder(TPlatform& p, int64_t solID, int64_t parentID) : p_(p), sol_(solID), parent_(parentID) {}

    // Locks the siblings' rows, so that a second client that reorders the
    // same list waits or fails instead of interleaving its shifts.
    void LockSiblings() {
        // Firebird locks a row under with lock as it is fetched, so the select has to be read to
        // its end though the rows themselves aren't used.
        ForEachRow(p_, "select OBJECT_ID from OBJECT_TREE where SOL_ID=" + SqlInt(sol_) + " and PARENT_ID=" +
                           SqlInt(parent_) + " with lock",
                   [](TIBSQL&) {});
    }

    // The sibling at a place other than except (0 when none).
    int64_t At(int64_t place, int64_t except) {
        // Leaves out the object being placed: it may stand at that place already and must not push
        // itself away.
        int64_t id = 0;
        SelectInt(p_, "select first 1 OBJECT_ID from OBJECT_TREE where SOL_ID=" + SqlInt(sol_) + " and PARENT_ID=" +
                          SqlInt(parent_) + " and ORDER_ID=" + SqlInt(place) + " and OBJECT_ID<>" + SqlInt(except),
                      id);
        return id;
    }

    // A negative place becomes 1. For 0 the next number is drawn from RPL_ORDER_ID, the generator
    // that Shift keeps from falling behind. A positive place is used as it is.
    static int64_t NormalizePlace(TPlatform& p, int64_t levelIndex) {
        if (levelIndex < 0) return 1;
        if (levelIndex == 0) {
            int64_t next = 0;
            SelectInt(p, "SELECT gen_id(RPL_ORDER_ID, 1) from DUAL", next);
            return next;
        }
        return levelIndex;
    }

    // Moves the chain that starts with occupant at place one up.
    void Shift(int64_t place, int64_t occupant, int64_t object) {
        // Example: A, B, C and D stand at 3, 4, 5 and 8 and a new object takes 3. A goes to 4, B
        // to 5, C to 6; 6 was free, so the loop ends with n at 6 and D stays at 8.
        int64_t n = place;
        while (occupant != 0) {
            ++n;
            // Read before the update, otherwise the sibling just moved to n could be found as its
            // own successor.
            const int64_t next = At(n, object);
            ExecCount(p_, "UPDATE OBJECT_TREE SET ORDER_ID=" + SqlInt(n) + " WHERE SOL_ID=" + SqlInt(sol_) +
                              " AND OBJECT_ID=" + SqlInt(occupant));
            occupant = next == occupant ? 0 : next;
        }
        // Raises the generator to the last place filled, so that a number drawn later doesn't fall
        // on it: with 5 current and n at 6 it grows by 1. Generators stand outside transactions in
        // Firebird, so the raise stays even after a rollback.
        if (n > place) {
            int64_t current = 0;
            SelectInt(p_, "SELECT gen_id(RPL_ORDER_ID, 0) from DUAL", current);
            if (current < n) SelectInt(p_, "SELECT gen_id(RPL_ORDER_ID, " + SqlInt(n - current) + ") from DUAL", current);
        }
    }

private:
    TPlatform& p_;
    int64_t sol_, parent_;
};

}  // namespace

bool TPlatform::MoveObject(int64_t /*solID*/, const TRPL_KEY& object, const TRPL_KEY& parent,
                           int64_t& levelIndex, std::string& errorText) {
    errorText.clear();
    if (!Is4x()) return false;
    return RunInOwnTransaction(*this, errorText, false, [&] {
        // The solution comes from the parent key; object.DbID isn't used, and the object is
        // checked in the solution it is moved within.
        CheckObjectTreeRight(*this, parent.DbID, {parent.DbID, object.ID}, TTreeRight::Move);
        CheckMoveTarget(*this, parent.DbID, parent);
        const std::string place = " WHERE SOL_ID=" + SqlInt(parent.DbID) + " AND OBJECT_ID=" + SqlInt(object.ID);
        if (!IsDBVersionAtLeast(4, 0, 0, 6)) {
            if (ExecCount(*this, "UPDATE OBJECT_TREE SET PARENT_ID=" + SqlInt(parent.ID) + ", ORDER_ID=" +
                                     SqlInt(levelIndex) + place) == 0)
                errorText = kNoMatchingRecord;
            return true;
        }
        TSiblingOrder order(*this, parent.DbID, parent.ID);
        // The lock has to come before At, or another client could change the occupant between the
        // read and the shift.
        order.LockSiblings();
        levelIndex = TSiblingOrder::NormalizePlace(*this, levelIndex);
        // The object already at that place needs no room.
        const int64_t occupant = order.At(levelIndex, object.ID);
        // The object takes its place first and the chain is moved after that; the place it left
        // under its old parent stays a gap.
        if (ExecCount(*this, "UPDATE OBJECT_TREE SET PARENT_ID=" + SqlInt(parent.ID) + ", ORDER_ID=" +
                                 SqlInt(levelIndex) + place) == 0) {
            // True with a text means nothing was moved; PlaceRows relies on this and doesn't count
            // such a row.
            errorText = kNoMatchingRecord;
            return true;
        }
        order.Shift(levelIndex, occupant, object.ID);
        return true;
    });
}

bool TPlatform::ChangeObjectIndex(int64_t /*solID*/, const TRPL_KEY& object, int64_t& levelIndex,
                                  std::string& errorText) {
    errorText.clear();
    if (!Is4x()) return false;
    return RunInOwnTransaction(*this, errorText, false, [&] {
        CheckObjectTreeRight(*this, object.DbID, object, TTreeRight::Move);
        const std::string place = " WHERE SOL_ID=" + SqlInt(object.DbID) + " AND OBJECT_ID=" + SqlInt(object.ID);
        if (!IsDBVersionAtLeast(4, 0, 0, 6)) {
            if (ExecCount(*this, "UPDATE OBJECT_TREE SET ORDER_ID=" + SqlInt(levelIndex) + place) == 0)
                errorText = kNoMatchingRecord;
            return true;
        }
        // The parent is read from the tree, as the caller gives none and the siblings can't be
        // found without it.
        int64_t parentID = 0;
        if (!SelectInt(*this, "select PARENT_ID from OBJECT_TREE" + place, parentID)) {
            errorText = kNoMatchingRecord;
            return true;
        }
        TSiblingOrder order(*this, object.DbID, parentID);
        order.LockSiblings();
        levelIndex = TSiblingOrder::NormalizePlace(*this, levelIndex);
        const int64_t occupant = order.At(levelIndex, object.ID);
        // An object that goes from 5 to 3 past A at 3 and B at 4 leaves 5 free, so A moves to 4, B
        // to 5 and the chain ends there.
        if (ExecCount(*this, "UPDATE OBJECT_TREE SET ORDER_ID=" + SqlInt(levelIndex) + place) == 0) {
            errorText = kNoMatchingRecord;
            return true;
        }
        order.Shift(levelIndex, occupant, object.ID);
        return true;
    });
}

namespace {

// One row of a move or place document.
struct TPlaceRow {
    int64_t Sol, Object, Parent, Place;
};

// The rows of a move or place document; a value that is not a number stops
// the whole batch before anything moves.
std::vector<TPlaceRow> ReadPlaceRows(const XmlDocument& document) {
    std::vector<TPlaceRow> rows;
    for (const XmlNode& row : document.root().children())
        rows.push_back({ElementIntStrict(row, "SOL_ID"), ElementIntStrict(row, "OBJECT_ID"),
                        ElementIntStrict(row, "PARENT_ID"), ElementIntStrict(row, "ORDER_ID")});
    return rows;
}

// The row loop of the batch moves: one transaction per row.
bool PlaceRows(TPlatform& p, std::string_view input, std::ostream* out, int& count, std::string& errorText,
               bool move) {
    errorText.clear();
    count = 0;
    if (!p.Is4x()) return false;
    XmlDocument document;
    if (!LoadRequestDocument(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    std::vector<TPlaceRow> rows;
    try {
        rows = ReadPlaceRows(document);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
    std::unique_ptr<TDataSetWriter> writer;
    if (out) {
        writer = std::make_unique<TDataSetWriter>(*out);
        writer->BeginDocument();
    }
    std::string collected;
    for (const TPlaceRow& row : rows) {
        // A copy, because the call can change it to the place really used and that is what the
        // answer reports.
        int64_t place = row.Place;
        std::string text;
        const bool ok = move ? p.MoveObject(row.Sol, {row.Sol, row.Object}, {row.Sol, row.Parent}, place, text)
                             : p.ChangeObjectIndex(row.Sol, {row.Sol, row.Object}, place, text);
        if (ok && text.empty()) {
            ++count;
            if (writer) {
                writer->BeginRow();
                writer->WriteIntegerField("SOL_ID", row.Sol);
                writer->WriteIntegerField("OBJECT_ID", row.Object);
                writer->WriteIntegerField("ORDER_ID", place);
                // A parent of 0 in a change of place is written as an empty value and not as the
                // number 0.
                if (!move && row.Parent == 0)
                    writer->WriteField({"PARENT_ID", TDataSetFieldType::Integer, "", true});
                else
                    writer->WriteIntegerField("PARENT_ID", row.Parent);
                writer->EndRow();
            }
        } else {
            // Adds a backslash and the letter n, two characters and no line break.
            collected += text + "\\n";
        }
    }
    if (writer) writer->EndDocument();
    // One row through is enough for true. The texts of all failed rows follow the counts, unlike
    // in UpdateObjects, which gives the first alone. A document without rows has no shortfall and
    // returns true.
    if (static_cast<size_t>(count) < rows.size()) {
        errorText = RowsAffectedText(count, rows.size(), collected);
        return count > 0;
    }
    return true;
}

}  // namespace

bool TPlatform::MoveObjects(std::string_view input, std::ostream* out, int& count, std::string& errorText) {
    return PlaceRows(*this, input, out, count, errorText, true);
}

bool TPlatform::ChangeObjectsIndex(std::string_view input, std::ostream* out, int& count, std::string& errorText) {
    return PlaceRows(*this, input, out, count, errorText, false);
}

}  // namespace kx
