#pragma once
// The back/forward history of the objects window: the objects focused one
// after another, oldest first, with the label and image they showed.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

struct TRPL_KEY_LABEL {
    TRPL_KEY Key;
    std::string Label;
    int32_t ImageIndex = -1;
};
using TRPL_KEY_LABELS = std::vector<TRPL_KEY_LABEL>;

// Adds the focused object to the history at index (the current entry):
// nothing when that entry already has its key; moving on to the next entry
// when that one has it and is the last; otherwise the entries after index go,
// the oldest go while the history is full, and the object is appended and
// becomes current. Nothing at all for a capacity of 0 or less.
void AddNavHistoryEntry(TRPL_KEY_LABELS& history, int& index, int capacity, const TRPL_KEY_LABEL& entry);

}  // namespace kx
