#pragma once
// What the group actions send: the comma text of their parameters and the
// documents over the set of objects (the key document, the note and icon
// update document, the move and copy documents). Pure functions of the set,
// the database generation and the window's solution id.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

struct TObjectData;
using TGroupObjects = std::vector<TObjectData*>;

struct TGroupPair {
    std::string Name;
    std::string Value;
};

// name=value pairs joined by commas; a pair whose value is empty is left
// out, a pair holding a blank, a comma, a double quote or a control
// character goes whole in double quotes with its inner quotes doubled.
std::string GroupParamsText(const std::vector<TGroupPair>& pairs);
// A value that must travel in double quotes of its own ("Data" values).
std::string QuotedGroupValue(const std::string& value);

// Root OBJECTS, one R per object in the set's order: 4.x SOL_ID and
// OBJECT_ID, 3.x RPL_GUID_DB and RPL_GUID_ID, typed "integer".
std::string WriteObjectKeys(const TGroupObjects& objects, int dbVersion, int solId);

// The note and icon actions' update document: the key rows with the changed
// column. An empty or cleared note travels as a null binary NOTE; the icon
// id is also stored in each object record.
std::string WriteObjectNotes(const TGroupObjects& objects, int dbVersion, int solId, const std::string& note);
std::string WriteObjectIcons(const TGroupObjects& objects, int dbVersion, int solId, int32_t iconId);

// Root DATASET, one R per live object (state flag 0) with its new parent.
std::string WriteMoveDocument(const TGroupObjects& objects, int dbVersion, int solId, const TRPL_KEY& parent);
// DATASET rows of RPL_GUID_DB and RPL_GUID_ID of the live objects, whatever
// the generation.
std::string WriteCopyDocument(const TGroupObjects& objects);

struct TCopyOptions {
    bool Properties = true, Relations = true, RelProps = true, Children = true;
    int Copies = 1;
};
// "parentKey=db,id" quoted, the first object's level index and the options.
std::string CopyParamsText(const TGroupObjects& objects, const TRPL_KEY& parent, const TCopyOptions& options);

// The link document of the add-relation action: one DATASET row per object
// with a key, from the object to the target by the relation type.
std::string WriteLinkDocument(const TGroupObjects& objects, int dbVersion, int solId, const TRPL_KEY& target,
                              const TRPL_KEY& type);
// Change relation: old target (empty: any; database part below 0: none), old
// type (empty: any), new target and new type (empty: unchanged).
std::string ChangeRelationParams(int dbVersion, int solId, const TRPL_KEY& oldTarget, const TRPL_KEY& oldType,
                                 const TRPL_KEY& newTarget, const TRPL_KEY& newType);
// Delete relation: zeros for any target or type; -1 as the target's
// database part for links without a target.
std::string DeleteRelationParams(const TRPL_KEY& target, const TRPL_KEY& type);

}  // namespace kx
