#pragma once
// The update document of the system edit: the object's changed values, its
// changed, deleted and inserted property values, and its changed, deleted
// and inserted relation links with their relation property values, all in
// one DATASET row of the object.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/records/object_records.h"

namespace kx {

// One property value row of the grid as posting sees it.
struct TSysEditPostValue {
    const TObjPropData* Value = nullptr;
    uint8_t State = 0;  // TSysEditRowState
    bool Hidden = false;
};

// One relation link row with the property value rows under it.
struct TSysEditPostLink {
    const TObjRelData* Link = nullptr;
    uint8_t State = 0;
    bool Hidden = false;
    std::vector<TSysEditPostValue> Values;
};

struct TSysEditPostInput {
    const TObjectData* Object = nullptr;
    bool V4 = true;
    int SolId = 0;  // the window's solution
    // The object value codes whose rows are modified, in the grid's order
    // (2 name, 1 icon, 3 note).
    std::vector<uint8_t> ModifiedCodes;
    std::vector<TSysEditPostValue> Values;
    std::vector<TSysEditPostLink> Links;
};

// Whether anything of the input would be written besides the object's key.
bool SysEditHasChanges(const TSysEditPostInput& input);

void WriteSysEditPostDocument(TDataSetWriter& w, const TSysEditPostInput& input);
std::string SysEditPostDocument(const TSysEditPostInput& input, TDataSetWriterOptions options);

}  // namespace kx
