/*
 * Keeps a browser-like list of visited objects, in which a new visit cuts off the entries after
 * the current one.
 */
#include "client/ui/objects/history/nav_history.h"

namespace kx {

void AddNavHistoryEntry(TRPL_KEY_LABELS& history, int& index, int capacity, const TRPL_KEY_LABEL& entry) {
    if (capacity <= 0) return;
    const int size = static_cast<int>(history.size());
    if (index >= 0 && index < size && history[static_cast<size_t>(index)].Key == entry.Key) return;
    if (history.empty() || history.back().Key != entry.Key) {
        if (index + 1 < size) history.erase(history.begin() + (index + 1), history.end());
        // Leaves room for the new entry: with capacity 3, adding D to A B C drops A, giving B C D
        // and index 2.
        const size_t keep = static_cast<size_t>(capacity - 1);
        if (history.size() >= static_cast<size_t>(capacity))
            history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() - keep));
        history.push_back(entry);
        index = static_cast<int>(history.size()) - 1;
        return;
    }
    if (size == index + 2) index = size - 1;
}

}  // namespace kx
