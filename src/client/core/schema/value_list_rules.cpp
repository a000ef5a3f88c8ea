/*
 * Keeps the order numbers of a value list consistent while rows are added, moved or sorted. The
 * operations first rewrite OrderId, mark each rewritten row as changed through Touch, and then let
 * SortValuesByOrder put the rows in their new places. Row indexes held by a caller, such as a
 * selection, therefore refer to the old places after a successful call.
 */
#include "client/core/schema/value_list_rules.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace kx {

namespace value_rules {

void Touch(TValueList& list, size_t index) { list.MarkChanged(index); }

bool IsWholeNumber(const std::string& text) {
    // Up to 18 digits always fit a 64-bit number, so the strtoll in SortAllValues cannot overflow.
    // A sign or a blank makes the text no whole number.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Moves the selected rows by step (-1 up, +1 down) past the nearest visible
// neighbour, which takes the place the selection leaves.
bool MoveBy(TValueList& list, const std::vector<size_t>& selected, int step) {
    if (selected.empty()) return false;
    const auto [lo, hi] = std::minmax_element(selected.begin(), selected.end());
    // Stays -1 when only hidden rows, or none, lie beyond the selection; the move is then refused
    // before anything is changed.
    std::ptrdiff_t neighbour = -1;
    if (step < 0) {
        for (size_t i = *lo; i-- > 0;)
            if (!list[i].Hidden) { neighbour = static_cast<std::ptrdiff_t>(i); break; }
    } else {
        for (size_t i = *hi + 1; i < list.size(); ++i)
            if (!list[i].Hidden) { neighbour = static_cast<std::ptrdiff_t>(i); break; }
    }
    if (neighbour < 0) return false;
    // The range is taken before the numbers shift, because the neighbour needs the old end of it.
    int32_t minOrder = list[selected.front()].Data.OrderId, maxOrder = minOrder;
    for (size_t i : selected) {
        minOrder = std::min(minOrder, list[i].Data.OrderId);
        maxOrder = std::max(maxOrder, list[i].Data.OrderId);
    }
    for (size_t i : selected) {
        list[i].Data.OrderId += step;
        Touch(list, i);
    }
    const auto n = static_cast<size_t>(neighbour);
    // Moving up the rows numbered 2 and 3 past number 1 gives them 1 and 2, and the neighbour gets
    // the old largest, 3. Moving them down past 4 gives 3 and 4, and the neighbour gets 2.
    list[n].Data.OrderId = step < 0 ? maxOrder : minOrder;
    Touch(list, n);
    SortValuesByOrder(list);
    return true;
}

}  // namespace value_rules

int32_t NewValueOrderId(TValueList& list, std::ptrdiff_t firstSelected) {
    if (firstSelected >= 0 && static_cast<size_t>(firstSelected) < list.size()) {
        const int32_t at = list[static_cast<size_t>(firstSelected)].Data.OrderId;
        // Hidden rows shift too. With numbers 1, 2, 3 and the second row selected the list becomes
        // 1, 3, 4, and 2 is free for the new value.
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].Data.OrderId < at) continue;
            ++list[i].Data.OrderId;
            value_rules::Touch(list, i);
        }
        return at;
    }
    int32_t largest = 1;
    for (const auto& row : list.rows()) largest = std::max(largest, row.Data.OrderId);
    return largest + 1;
}

size_t AddValue(TValueList& list, const TRPL_KEY& propertyKey, const std::string& extension,
                std::ptrdiff_t firstSelected) {
    TEditedPropValue value;
    value.PropertyKey = propertyKey;
    value.Extension = extension;
    value.OrderId = NewValueOrderId(list, firstSelected);
    list.Append(value);
    SortValuesByOrder(list);
    // The sort may have moved the new row, so it is looked up again by its mark and number; no
    // other row has that number, as NewValueOrderId has just freed it or gone past the largest.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Mark == cmAdded && list[i].Data.OrderId == value.OrderId) return i;
    return list.size() - 1;
}

bool MoveValuesUp(TValueList& list, const std::vector<size_t>& selected) {
    return value_rules::MoveBy(list, selected, -1);
}

bool MoveValuesDown(TValueList& list, const std::vector<size_t>& selected) {
    return value_rules::MoveBy(list, selected, +1);
}

void SortAllValues(TValueList& list, int tag, const TValueKeyFn& key) {
    const bool dataTo = tag >= 2;
    const bool descending = tag == 1 || tag == 3;
    std::vector<std::string> keys;
    keys.reserve(list.size());
    for (const auto& row : list.rows()) keys.push_back(key(row.Data, dataTo));
    bool numbers = dataTo;
    // A single key that is neither empty nor a whole number makes the whole column compare as
    // text, where "10" comes before "9".
    for (const auto& k : keys) numbers = numbers && (k.empty() || value_rules::IsWholeNumber(k));
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::string& ka = keys[a];
        const std::string& kb = keys[b];
        if (!numbers) return ka < kb;
        if (ka.empty() || kb.empty()) return !ka.empty() && kb.empty();
        return std::strtoll(ka.c_str(), nullptr, 10) < std::strtoll(kb.c_str(), nullptr, 10);
    });
    const auto count = static_cast<int32_t>(order.size());
    for (size_t place = 0; place < order.size(); ++place) {
        const size_t i = order[place];
        const auto p = static_cast<int32_t>(place);
        // Descending numbers the ascending order backwards: three rows get 3, 2, 1. Equal keys
        // thus end up in reverse of their earlier order, and empty data-to keys of a numeric
        // column come first. Numbering starts at 1 because 0 means no number.
        list[i].Data.OrderId = descending ? count - p : p + 1;
        value_rules::Touch(list, i);
    }
    SortValuesByOrder(list);
}

void SortValuesByOrder(TValueList& list) {
    std::stable_sort(list.rows().begin(), list.rows().end(), [](const auto& a, const auto& b) {
        // Two rows without a number compare as equal, which keeps the ordering valid for
        // stable_sort. Numbers 0, 3, 1 become 1, 3, 0.
        if (a.Data.OrderId == 0 || b.Data.OrderId == 0) return a.Data.OrderId != 0 && b.Data.OrderId == 0;
        return a.Data.OrderId < b.Data.OrderId;
    });
}

}  // namespace kx
