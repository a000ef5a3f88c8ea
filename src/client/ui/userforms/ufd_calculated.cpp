/*
 * Puts the calculated controls of a form in the order they are to be computed, and finds cell
 * references in the text of grid expressions. Sorting first applies the explicit order numbers,
 * then moves an entry behind the dependencies that stand after it, so a dependency can override a
 * number. Both parts work on the data passed to them and keep no state of their own.
 */
#include "client/ui/userforms/ufd_calculated.h"

#include <algorithm>

#include "common/text/str_utils.h"

namespace kx {

namespace {

// Order -1 means no number was given and sorts last: orders 3, -1, 1 become 1, 3, -1.
bool OrderedBefore(const TCalculatedComponent& later, const TCalculatedComponent& earlier) {
    return (later.Order != -1 && later.Order < earlier.Order) || (earlier.Order == -1 && later.Order != -1);
}

int PositionOfControl(const std::vector<TCalculatedComponent>& entries, const QObject* control) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Control == control) return static_cast<int>(i);
    return -1;
}

// True only when the whole trimmed text is a number: "12a" fails although value is already 12, so
// callers use value only after a true result. Empty and overflowing text fail too.
bool ReadCellNumber(const std::string& text, int& value) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty()) return false;
    size_t used = 0;
    try {
        value = std::stoi(t, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == t.size();
}

}  // namespace

void SortCalculatedControls(std::vector<TCalculatedComponent>& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (OrderedBefore(entries[j], entries[i])) std::swap(entries[i], entries[j]);
    // A cycle of dependencies would move entries for ever: the moves are bounded.
    size_t moves = entries.size() * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        // The dependencies of the entry now at i (a moved entry brings its own).
        const std::vector<QObject*> dependencies = entries[i].Dependencies;
        for (QObject* dependency : dependencies) {
            const int k = PositionOfControl(entries, dependency);
            if (k > static_cast<int>(i) && moves > 0) {
                --moves;
                // The erase shifts the dependency from k to k - 1, so inserting at k lands right
                // behind it: A, B, C with A needing C becomes B, C, A.
                TCalculatedComponent moved = std::move(entries[i]);
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                entries.insert(entries.begin() + k, std::move(moved));
                // At i = 0 this wraps round, and the loop's ++i brings it back to 0.
                --i;  // the entry that moved up is looked at next
                break;
            }
        }
    }
}

TCellReference ParseCellReference(std::string_view text, std::string_view name) {
    TCellReference ref;
    const std::string open = std::string(name) + "[";
    const size_t at = text.find(open);
    if (at == std::string_view::npos) return ref;
    const size_t close = text.find(']', at + open.size());
    if (close == std::string_view::npos) return ref;
    // For "x + g[2, 5]" and name "g" the reference is "g[2, 5]", Row 2, Column 5; "g[5]" leaves
    // Row at -1. When a number can't be read, Reference is still set and Row and Column keep their
    // defaults.
    ref.Reference = std::string(text.substr(at, close - at + 1));
    const std::string inside(text.substr(at + open.size(), close - at - open.size()));
    const size_t comma = inside.find(',');
    if (comma == std::string::npos) {
        int column = 0;
        if (ReadCellNumber(inside, column)) ref.Column = column;
        return ref;
    }
    int row = 0, column = 0;
    if (ReadCellNumber(inside.substr(0, comma), row) && ReadCellNumber(inside.substr(comma + 1), column)) {
        ref.Row = row;
        ref.Column = column;
    }
    return ref;
}

}  // namespace kx
