/*
 * Two node records are compared in two steps: CompareUnsorted picks a rule from the left record's
 * flag and the options, and CompareObjectNodes turns the sign of its result round for a descending
 * order.
 */
#include "client/ui/objects/tree/object_tree_order.h"

#include <string>

#include "common/text/text_case.h"

namespace kx {
namespace {

int CompareNodeTexts(const std::string& a, const std::string& b) {
    try {
        return CompareTextUser(a, b);
    } catch (const std::exception&) {
        return CompareTextAscii(a, b);  // a text that is no UTF-8 still has a place
    }
}

int ObjectOrderSign(int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

int CompareUnsorted(const TObjectData& left, const TObjectData& right, const TObjectSortOptions& options) {
    if (left.SecurityRoot) return CompareNodeTexts(left.ClassName + left.Name, right.ClassName + right.Name);
    if (options.Mode == 1 || options.Mode == 2) {
        if (options.ChildrenFirst && left.HasChildren != right.HasChildren) {
            // Bit 7 is masked off, so 129 and 1 both count as 1, give 0 here and go on to the text
            // comparison. Left 0 against right 1 gives 1, which puts the left node after.
            const int byChildren = (right.HasChildren & 127) - (left.HasChildren & 127);
            if (byChildren != 0) return byChildren;
        }
        return options.Mode == 1 ? CompareNodeTexts(left.ClassName + left.Name, right.ClassName + right.Name)
                                 : CompareNodeTexts(left.Name, right.Name);
    }
    return ObjectOrderSign(static_cast<int64_t>(left.LevelIndex) - right.LevelIndex);
}

}  // namespace

int CompareObjectNodes(const TObjectData& left, const TObjectData& right, const TObjectSortOptions& options) {
    const int result = CompareUnsorted(left, right, options);
    // The whole result is negated, so in descending order the nodes with children go last as well.
    return options.Descending ? -result : result;
}

}  // namespace kx
