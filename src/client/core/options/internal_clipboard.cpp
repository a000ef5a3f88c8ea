/*
 * Keeps copied records in four parallel vectors, where one index names the same record in each,
 * together with the source session and the cut mark.
 */
#include "client/core/options/internal_clipboard.h"

namespace kx {

void TInternalClipboard::Clear() {
    keys_.clear();
    parents_.clear();
    labels_.clear();
    values_.clear();
    filled_ = cut_ = false;
    source_ = nullptr;
}

int TInternalClipboard::Add(const TRPL_KEY& key, const TRPL_KEY* parent, int32_t value, const std::string& label) {
    keys_.push_back(key);
    parents_.push_back(parent ? *parent : TRPL_KEY{});
    values_.push_back(value);
    labels_.push_back(label);
    return GetCount() - 1;
}

// IsEmpty goes by the mark set here and not by the entry count, so records added without this call
// still count as an empty clipboard.
void TInternalClipboard::SetFilled(TKartexOpenDatabase* source, bool cut) {
    filled_ = true;
    source_ = source;
    cut_ = cut;
}

TInternalClipboard& InternalClipboard() {
    static TInternalClipboard clipboard;
    return clipboard;
}

}  // namespace kx
