/*
 * Turns a set of objects and the values chosen for them into the XML documents and parameter texts
 * of a group action. Key, note, icon and move documents share one row builder that adds the key
 * columns and then calls back for the extra ones, while copy and link documents are streamed
 * through a dataset writer. Where a database version is passed, 4 and up identifies an object by
 * one ID under a SOL_ID, and older ones by a DbID and ID pair. Null entries are skipped in each
 * document. Nothing is kept between calls, but writing icons also changes the objects.
 */
#include "client/ui/groupactions/group_documents.h"

#include <functional>

#include "client/core/records/record_readers.h"
#include "common/records/dataset_fields.h"
#include "common/records/dataset_writer.h"
#include "common/records/object_records.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// The object's key columns under the row, by generation.
void GaWriteKeyColumns(const XmlNode& row, const TObjectData& object, int dbVersion, int solId) {
    // For key DbID 2, ID 57 and solId 9, version 4 writes SOL_ID 9 and OBJECT_ID 57 and drops the
    // DbID; version 3 writes RPL_GUID_DB 2 and RPL_GUID_ID 57 and ignores solId.
    if (dbVersion >= 4) {
        SetChildInteger(row, "SOL_ID", "SOL_ID", solId);
        SetChildInteger(row, "OBJECT_ID", "OBJECT_ID", object.Key.ID);
    } else {
        SetChildInteger(row, "RPL_GUID_DB", "RPL_GUID_DB", object.Key.DbID);
        SetChildInteger(row, "RPL_GUID_ID", "RPL_GUID_ID", object.Key.ID);
    }
}

// One R per chosen object under root, each with its key and what more adds.
std::string GaWriteRows(const TGroupObjects& objects, int dbVersion, int solId, const char* root, bool liveOnly,
                      const std::function<void(XmlNode&, TObjectData&)>& more) {
    XmlDocument doc = CreateXMLDocument();
    XmlNode top = doc.setRoot(root);
    for (TObjectData* object : objects) {
        // With liveOnly set, objects whose StateFlag is not 0 are left out as well. If every
        // object is skipped, the result is still a document, with a root and no rows.
        if (!object || (liveOnly && object->StateFlag != 0)) continue;
        XmlNode row = top.appendChild("R");
        GaWriteKeyColumns(row, *object, dbVersion, solId);
        // The key columns are already in the row here, so the callback's columns follow them.
        // Calling an empty std::function would throw, and WriteObjectKeys passes one, hence the
        // test.
        if (more) more(row, *object);
    }
    std::string out;
    SaveXMLDocumentToStream(doc, out);
    return out;
}

}  // namespace

// Pairs with an empty value are dropped, so a caller can list optional parameters unconditionally:
// A=1, an empty B and C=0 leave A=1 and C=0. The text "0" is a value and stays.
std::string GroupParamsText(const std::vector<TGroupPair>& pairs) {
    StringList items;
    for (const TGroupPair& p : pairs)
        if (!p.Value.empty()) items.push_back(p.Name + "=" + p.Value);
    return JoinCommaQuoted(items);
}

std::string QuotedGroupValue(const std::string& value) { return QuotedPair(value); }

std::string WriteObjectKeys(const TGroupObjects& objects, int dbVersion, int solId) {
    return GaWriteRows(objects, dbVersion, solId, "OBJECTS", false, {});
}

std::string WriteObjectNotes(const TGroupObjects& objects, int dbVersion, int solId, const std::string& note) {
    return GaWriteRows(objects, dbVersion, solId, "OBJECTS", false, [&](XmlNode& row, TObjectData&) {
        XmlNode field = row.appendChild("NOTE");
        field.setAttr("type", "binary");
        // An empty note is written as an explicit null, so the field is present in the row either
        // way; other text goes in as Base64 inside CDATA, matching the binary type.
        if (note.empty())
            SetFieldNull(field, TDataSetFieldType::Binary);
        else
            SetCDataText(field, NoteBase64(note));
    });
}

std::string WriteObjectIcons(const TGroupObjects& objects, int dbVersion, int solId, int32_t iconId) {
    return GaWriteRows(objects, dbVersion, solId, "OBJECTS", false, [&](XmlNode& row, TObjectData& object) {
        SetChildInteger(row, "ICON_ID", "ICON_ID", iconId);
        // Building the document updates the caller's records too: they hold the new icon ID as
        // soon as this returns, before the text can be sent. Only the ID part of the icon key
        // changes.
        object.IconKey.ID = iconId;
    });
}

// Every row repeats the same new parent next to its own object's key, again as one ID from version
// 4 and as a pair before. Objects with a nonzero StateFlag are not moved.
std::string WriteMoveDocument(const TGroupObjects& objects, int dbVersion, int solId, const TRPL_KEY& parent) {
    return GaWriteRows(objects, dbVersion, solId, "DATASET", true, [&](XmlNode& row, TObjectData&) {
        if (dbVersion >= 4) {
            SetChildInteger(row, "PARENT_ID", "PARENT_ID", parent.ID);
        } else {
            SetChildInteger(row, "PARENT_OBJECTS_DB", "PARENT_OBJECTS_DB", parent.DbID);
            SetChildInteger(row, "PARENT_OBJECTS_ID", "PARENT_OBJECTS_ID", parent.ID);
        }
    });
}

// Takes no database version: the rows always carry the DbID and ID pair. The parent and the copy
// options travel separately, in CopyParamsText.
std::string WriteCopyDocument(const TGroupObjects& objects) {
    std::string out;
    {
        // The inner block destroys the writer before out is returned, so anything it still writes
        // at its end lands in the returned text.
        TDataSetWriter w(out, ClientDataSetOptions());
        w.BeginDocument();
        for (const TObjectData* object : objects) {
            if (!object || object->StateFlag != 0) continue;
            w.BeginRow();
            w.WriteIntegerField("RPL_GUID_DB", object->Key.DbID);
            w.WriteIntegerField("RPL_GUID_ID", object->Key.ID);
            w.EndRow();
        }
        w.EndDocument();
    }
    return out;
}

std::string CopyParamsText(const TGroupObjects& objects, const TRPL_KEY& parent, const TCopyOptions& options) {
    // One level is sent for the whole set, taken from its first entry; an empty set or a null
    // first entry gives 0. With level 2, properties and children on and 3 copies, the text after
    // the parent key is levelIndex=2,properties=1,relations=0,relprops=0,children=1,copies=3.
    const int level = objects.empty() || !objects.front() ? 0 : objects.front()->LevelIndex;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    return KeyParamItem("parentKey", parent.DbID, parent.ID) + ",levelIndex=" + std::to_string(level) +
           ",properties=" + flag(options.Properties) + ",relations=" + flag(options.Relations) +
           ",relprops=" + flag(options.RelProps) + ",children=" + flag(options.Children) +
           ",copies=" + std::to_string(options.Copies);
}

// Writes one link per object, running from the object to the shared target with the shared type.
// Target and type are written as given, without a test for empty keys, so the caller has to have
// both chosen.
std::string WriteLinkDocument(const TGroupObjects& objects, int dbVersion, int solId, const TRPL_KEY& target,
                              const TRPL_KEY& type) {
    std::string out;
    {
        TDataSetWriter w(out, ClientDataSetOptions());
        w.BeginDocument();
        for (const TObjectData* object : objects) {
            // The filter here is an empty key, not the StateFlag that the copy document looks at.
            if (!object || object->Key.IsEmpty()) continue;
            w.BeginRow();
            if (dbVersion >= 4) {
                w.WriteIntegerField("SOL_ID", solId);
                w.WriteIntegerField("OBJECT_ID_FROM", object->Key.ID);
                w.WriteIntegerField("OBJECT_ID_TO", target.ID);
                w.WriteIntegerField("RELATION_ID", type.ID);
            } else {
                w.WriteIntegerField("OBJECTS_DB_FROM", object->Key.DbID);
                w.WriteIntegerField("OBJECTS_ID_FROM", object->Key.ID);
                w.WriteIntegerField("OBJECTS_DB_TO", target.DbID);
                w.WriteIntegerField("OBJECTS_ID_TO", target.ID);
                w.WriteIntegerField("RELATIONS_DB", type.DbID);
                w.WriteIntegerField("RELATIONS_ID", type.ID);
            }
            w.EndRow();
        }
        w.EndDocument();
    }
    return out;
}

namespace {

// A target pair: "0" for no target, the key when set, nothing for any.
void GaTargetPairs(std::vector<TGroupPair>& pairs, int dbVersion, const char* db, const char* id, const TRPL_KEY& key) {
    // An empty key must leave first, since sending no pair is what means any target. A negative
    // DbID then stands for no target: below version 4 it gives 0 for both names, from version 4 a
    // single 0 for the ID. Those zeros survive GroupParamsText because the text is not empty.
    if (key.IsEmpty()) return;
    const bool none = key.DbID < 0;
    if (dbVersion < 4) pairs.push_back({db, none ? "0" : std::to_string(key.DbID)});
    pairs.push_back({id, none ? "0" : std::to_string(key.ID)});
}

// Types have no counterpart to the no-target case, so a key that is not empty is written with its
// numbers unchanged.
void GaTypePairs(std::vector<TGroupPair>& pairs, int dbVersion, const char* db, const char* id, const TRPL_KEY& key) {
    if (key.IsEmpty()) return;
    if (dbVersion < 4) pairs.push_back({db, std::to_string(key.DbID)});
    pairs.push_back({id, std::to_string(key.ID)});
}

}  // namespace

// Keys left empty simply do not appear. In version 4 with solId 9, any old target, no new target,
// old type 12 and an empty new type, the pairs are SOL_ID=9, NewObjID=0 and OldRelID=12.
std::string ChangeRelationParams(int dbVersion, int solId, const TRPL_KEY& oldTarget, const TRPL_KEY& oldType,
                                 const TRPL_KEY& newTarget, const TRPL_KEY& newType) {
    std::vector<TGroupPair> pairs;
    if (dbVersion >= 4) pairs.push_back({"SOL_ID", std::to_string(solId)});
    GaTargetPairs(pairs, dbVersion, "OldObjDB", "OldObjID", oldTarget);
    GaTargetPairs(pairs, dbVersion, "NewObjDB", "NewObjID", newTarget);
    GaTypePairs(pairs, dbVersion, "OldRelDB", "OldRelID", oldType);
    GaTypePairs(pairs, dbVersion, "NewRelDB", "NewRelID", newType);
    return GroupParamsText(pairs);
}

// Unlike the change parameters, this sends all four pairs whatever the keys hold: a number's text
// is never empty, so GroupParamsText drops none. There is no version switch, and a negative DbID
// is not turned into 0.
std::string DeleteRelationParams(const TRPL_KEY& target, const TRPL_KEY& type) {
    return GroupParamsText({{"ObjToDB", std::to_string(target.DbID)},
                            {"ObjToID", std::to_string(target.ID)},
                            {"RelTypeDB", std::to_string(type.DbID)},
                            {"RelTypeID", std::to_string(type.ID)}});
}

}  // namespace kx
