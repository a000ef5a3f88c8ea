/*
 * Copies client records field by field or as a whole, keeping chosen fields of the destination.
 * Two patterns are used, and they treat a newly added field differently. CopyPropertyData,
 * CopyRelationData and CopyClassData assign the whole record and then put the kept fields back, so
 * a new field is copied by default. CopyThemeData, CopyObjectData and CopyObjPropData name each
 * copied field, so a new one stays uncopied until it is added there.
 */
#include "client/core/records/record_copies.h"

#include <memory>

namespace kx {

// Without withFlags, SystemFlag and Selected of dest keep their values.
void CopyThemeData(TThemeData& dest, const TThemeData& source, bool withFlags) {
    dest.Key = source.Key;
    dest.LastUpdate = source.LastUpdate;
    dest.Name = source.Name;
    dest.ImageIndex = source.ImageIndex;
    dest.Note = source.Note;
    if (!withFlags) return;
    dest.SystemFlag = source.SystemFlag;
    dest.Selected = source.Selected;
}

void CopyIconData(TIconData& dest, const TIconData& source) { dest = source; }

// LinkId, FullText and RegTypeId of dest survive with any options; the two switches decide only
// about the flags and the data texts.
void CopyPropertyData(TPropertyData& dest, const TPropertyData& source, bool withFlags, bool withData) {
    const int32_t linkId = dest.LinkId;
    const bool fullText = dest.FullText;
    const int32_t regTypeId = dest.RegTypeId;
    // The old state has to be saved before the assignment overwrites it.
    const TPropertyData before = dest;
    dest = source;
    dest.LinkId = linkId;
    dest.FullText = fullText;
    dest.RegTypeId = regTypeId;
    if (!withFlags) {
        dest.StateFlag = before.StateFlag;
        dest.SystemFlag = before.SystemFlag;
    }
    if (!withData) {
        dest.Data = before.Data;
        dest.DataTo = before.DataTo;
    }
}

// LinkId of dest is kept even with withFlags, which covers only StateFlag and SystemFlag.
void CopyRelationData(TRelationData& dest, const TRelationData& source, bool withFlags) {
    const TRelationData before = dest;
    dest = source;
    dest.LinkId = before.LinkId;
    if (!withFlags) {
        dest.StateFlag = before.StateFlag;
        dest.SystemFlag = before.SystemFlag;
    }
}

// Has no switch: the flags, the default parent fields, UseJParent and DefObjName of dest are put
// back each time.
void CopyClassData(TClassData& dest, const TClassData& source) {
    const TClassData before = dest;
    dest = source;
    dest.FlagDb = before.FlagDb;
    dest.FlagType = before.FlagType;
    dest.FlagUsage = before.FlagUsage;
    dest.FlagTree = before.FlagTree;
    dest.FlagSecured = before.FlagSecured;
    dest.HasDefParent = before.HasDefParent;
    dest.DefParentTag = before.DefParentTag;
    dest.DefParentId = before.DefParentId;
    dest.DefParentName = before.DefParentName;
    dest.UseJParent = before.UseJParent;
    dest.DefObjName = before.DefObjName;
}

// Without full, only the keys, names, image and note are taken, and the state fields of dest stay
// as they were.
void CopyObjectData(TObjectData& dest, const TObjectData& source, bool full) {
    dest.Key = source.Key;
    dest.ParentKey = source.ParentKey;
    dest.ClassKey = source.ClassKey;
    dest.IconKey = source.IconKey;
    dest.ClassName = source.ClassName;
    dest.ImageIndex = source.ImageIndex;
    dest.Name = source.Name;
    dest.Note = source.Note;
    if (!full) return;
    dest.LastUpdate = source.LastUpdate;
    dest.LevelIndex = source.LevelIndex;
    dest.LockedBy = source.LockedBy;
    dest.StateFlag = source.StateFlag;
    dest.SystemFlag = source.SystemFlag;
    dest.Located = source.Located;
    dest.LocatedBy = source.LocatedBy;
    dest.Updated = source.Updated;
    dest.UpdatedBy = source.UpdatedBy;
    dest.Caption = source.Caption;
    dest.HasChildren = source.HasChildren;
    dest.Marker = source.Marker;
    dest.SecurityRoot = source.SecurityRoot;
    dest.Detail = source.Detail;
}

// Calls itself once for each further record in the chain, so the depth grows with its length. dest
// must not be the same record as source, because the old chain of dest is released before the
// source is fully read.
void CopyObjPropData(TObjPropData& dest, const TObjPropData& source, bool withValues, bool withFlags) {
    if (source.Next) {
        // Followers start as new records. Without withFlags or withValues they therefore hold
        // default flags or no values, while the first record keeps what it had.
        dest.Next = std::make_unique<TObjPropData>();
        CopyObjPropData(*dest.Next, *source.Next, withValues, withFlags);
    } else {
        dest.Next.reset();
    }
    dest.Key = source.Key;
    dest.RowUpdate = source.RowUpdate;
    dest.OwnerKey = source.OwnerKey;
    dest.PropertyKey = source.PropertyKey;
    dest.Name = source.Name;
    dest.Kind = source.Kind;
    dest.SpecialKind = source.SpecialKind;
    dest.FixedValues = source.FixedValues;
    dest.Extension = source.Extension;
    dest.Data = source.Data;
    dest.DataTo = source.DataTo;
    dest.UpdatedBy = source.UpdatedBy;
    dest.LastUpdate = source.LastUpdate;
    dest.RegListId = source.RegListId;
    dest.PropertyValues = source.PropertyValues;
    dest.RegList = source.RegList;
    if (withFlags) {
        dest.StateFlag = source.StateFlag;
        dest.SystemFlag = source.SystemFlag;
    }
    if (!withValues) return;
    // Replaces old entries with default ones, so nothing of a former value remains in the fields
    // that the loop does not copy. An empty source list empties dest.Values.
    dest.Values.assign(source.Values.size(), TPropValueData());
    for (size_t i = 0; i < source.Values.size(); ++i) {
        const TPropValueData& s = source.Values[i];
        TPropValueData& d = dest.Values[i];
        d.PropertyDbID = s.PropertyDbID;
        d.ValueId = s.ValueId;
        d.LastUpdate = s.LastUpdate;
        d.Data = s.Data;
        d.DataTo = s.DataTo;
        d.Extension = s.Extension;
        // Otherwise the flag has its default, not the earlier value of dest, because the entries
        // were just renewed.
        if (withFlags) d.SystemFlag = s.SystemFlag;
    }
}

// Swapping with a temporary string gives the memory back, whereas clear() may keep the capacity.
// Keys, flags and other fields stay, unlike in FinalizeObjectData, which resets the whole record.
void FreeObjectDataStrings(TObjectData& data) {
    for (std::string* text : {&data.Name, &data.OName, &data.Note, &data.ClassName, &data.Caption, &data.Detail})
        std::string().swap(*text);
}

void FinalizeObjectData(TObjectData& data) { data = TObjectData(); }

}  // namespace kx
