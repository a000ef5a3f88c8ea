#pragma once
// What the document host sends to the server: the command names of its
// value (object or relation property, current or history), the key
// parameter, and the DATASET rows it posts.
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

struct TDocCommands {
    std::string GetProperty, PropertyReply;
    std::string GetBinary, BinaryReply, BinaryEmptyReply;
    std::string UpdateProperty, PropertyUpdated;
    std::string UpdateBinary, BinaryUpdated;
};

TDocCommands DocCommandsOf(bool isRelation, bool isHistory);

// "\"key=db,id\"".
std::string DocKeyParam(const TRPL_KEY& key);

// The value row: the two key columns of the generation, DATA and EXTENSION
// (each null when empty).
std::string DocValueRowDataSet(int gen, const TRPL_KEY& key, bool isRelation, const std::string& data,
                               const std::string& extension);
// The key columns and DATA_BINARY null: the posted value of a cleared document.
std::string DocBinaryNullDataSet(int gen, const TRPL_KEY& key, bool isRelation);

}  // namespace kx
