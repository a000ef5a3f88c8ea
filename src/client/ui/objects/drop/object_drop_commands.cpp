/*
 * Turns drop operations into the text that carries their parameters. Operations on a single object
 * become comma-separated lists of quoted name=value items, those on several objects a dataset with
 * one row per object. The dataset builders pass their row loop to a common helper that writes the
 * document's start and end around it. Field names depend on the generation or on the short form
 * the caller asks for; nothing is sent from here.
 */
#include "client/ui/objects/drop/object_drop_commands.h"

#include <functional>

#include "common/records/dataset_writer.h"

namespace kx {

namespace {

// Key 2,15 under the name "key" becomes "key=2,15" including the quotes, which keep the comma
// inside the item from separating it.
std::string KeyPair(const char* name, const TRPL_KEY& key) {
    return "\"" + std::string(name) + "=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

std::string QuotedInt(const char* name, int value) { return "\"" + std::string(name) + "=" + std::to_string(value) + "\""; }

// A quote inside the value is doubled so that it does not end the item: the value 5" under the
// name data is written as "data=5""".
std::string QuotedText(const char* name, const std::string& value) {
    std::string text = std::string(name) + "=" + value;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// The writer fills out by reference, so the text is complete only after EndDocument. The callback
// writes rows only; the document's frame belongs to this function.
std::string DataSet(const std::function<void(TDataSetWriter&)>& rows) {
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument();
    rows(w);
    w.EndDocument();
    return out;
}

void NullInteger(TDataSetWriter& w, std::string_view name) {
    w.WriteField({name, TDataSetFieldType::Integer, "", true});
}

}  // namespace

// Key 2,15 moved to index 3 from 1 gives "key=2,15","levelIndex=3","oldIndex=1". A null oldIndex
// leaves the last item out instead of sending a placeholder.
std::string ChangeObjectIndexParams(const TRPL_KEY& key, int levelIndex, const int* oldIndex) {
    std::string text = KeyPair("key", key) + "," + QuotedInt("levelIndex", levelIndex);
    if (oldIndex) text += "," + QuotedInt("oldIndex", *oldIndex);
    return text;
}

std::string MoveObjectParams(const TRPL_KEY& key, const TRPL_KEY& parentKey, int levelIndex) {
    return KeyPair("key", key) + "," + KeyPair("parentKey", parentKey) + "," + QuotedInt("levelIndex", levelIndex);
}

std::string LinkObjectsRelationParams(const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& relation) {
    return KeyPair("ObjectKeyFrom", from) + "," + KeyPair("ObjectKeyTo", to) + "," + KeyPair("RelationKey", relation);
}

// The two values are free text and go through QuotedText; the keys are plain numbers and need no
// doubling of quotes.
std::string IntervalTransferParams(const TRPL_KEY& source, const TRPL_KEY& target, const TRPL_KEY& srcKey,
                                   const TRPL_KEY& dstKey, const std::string& data, const std::string& dataTo) {
    return KeyPair("srcObjKey", source) + "," + KeyPair("dstObjKey", target) + "," + KeyPair("srcKey", srcKey) + "," +
           KeyPair("dstKey", dstKey) + "," + QuotedText("data", data) + "," + QuotedText("datato", dataTo);
}

std::string IntervalSplitParams(const TRPL_KEY& srcKey, const TRPL_KEY& parentKey, const std::string& data,
                                const std::string& dataTo, int levelIndex) {
    // levelIndex stands without quotes here, unlike in the other lists; its text is only a number,
    // with nothing in it to quote.
    return KeyPair("srcKey", srcKey) + "," + KeyPair("parentKey", parentKey) + "," + QuotedText("data", data) + "," +
           QuotedText("datato", dataTo) + ",levelIndex=" + std::to_string(levelIndex);
}

// The objects get consecutive positions in the order of keys: three keys with levelIndex 4 receive
// 4, 5 and 6. The order of the list is therefore the resulting order of the objects. Without keys
// the document has no rows.
std::string ChangeObjectsIndexDataSet(int generation, const TRPL_KEYS& keys, int levelIndex) {
    const bool v4 = generation >= 4;
    return DataSet([&](TDataSetWriter& w) {
        int index = levelIndex;
        for (const TRPL_KEY& key : keys) {
            w.BeginRow();
            w.WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
            w.WriteIntegerField(v4 ? "OBJECT_ID" : "RPL_GUID_ID", key.ID);
            w.WriteIntegerField(v4 ? "ORDER_ID" : "LEVEL_INDEX", index++);
            w.EndRow();
        }
    });
}

std::string MoveObjectsDataSet(int generation, const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int levelIndex) {
    const bool v4 = generation >= 4;
    return DataSet([&](TDataSetWriter& w) {
        int index = levelIndex;
        for (const TRPL_KEY& key : keys) {
            w.BeginRow();
            w.WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
            w.WriteIntegerField(v4 ? "OBJECT_ID" : "RPL_GUID_ID", key.ID);
            const char* parentDb = v4 ? "SOL_ID" : "PARENT_OBJECTS_DB";
            const char* parentId = v4 ? "PARENT_ID" : "PARENT_OBJECTS_ID";
            // An empty parent key is written as null fields, not as its numbers.
            if (parentKey.IsEmpty()) {
                NullInteger(w, parentDb);
                NullInteger(w, parentId);
            } else {
                w.WriteIntegerField(parentDb, parentKey.DbID);
                w.WriteIntegerField(parentId, parentKey.ID);
            }
            // The test reads levelIndex, not the running index. A negative value leaves the
            // position out of all rows; from 0 upwards the rows are numbered on from it.
            if (levelIndex >= 0) w.WriteIntegerField(v4 ? "ORDER_ID" : "LEVEL_INDEX", index++);
            w.EndRow();
        }
    });
}

// One row links each source object to the same target by the same relation. The short form writes
// solId once per row and drops the DbID of all keys, so it fits only keys that belong to that
// solution; the long form writes both parts of each key.
std::string LinkObjectsRelationsDataSet(bool shortForm, int solId, const TRPL_KEYS& from, const TRPL_KEY& to,
                                        const TRPL_KEY& relation) {
    return DataSet([&](TDataSetWriter& w) {
        for (const TRPL_KEY& key : from) {
            w.BeginRow();
            if (shortForm) {
                w.WriteIntegerField("SOL_ID", solId);
                w.WriteIntegerField("OBJECT_ID_FROM", key.ID);
                w.WriteIntegerField("OBJECT_ID_TO", to.ID);
                w.WriteIntegerField("RELATION_ID", relation.ID);
            } else {
                w.WriteIntegerField("OBJECTS_DB_FROM", key.DbID);
                w.WriteIntegerField("OBJECTS_ID_FROM", key.ID);
                w.WriteIntegerField("OBJECTS_DB_TO", to.DbID);
                w.WriteIntegerField("OBJECTS_ID_TO", to.ID);
                w.WriteIntegerField("RELATIONS_DB", relation.DbID);
                w.WriteIntegerField("RELATIONS_ID", relation.ID);
            }
            w.EndRow();
        }
    });
}

}  // namespace kx
