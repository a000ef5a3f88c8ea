#pragma once
// The group actions in the order of the wizard's pages: the action of value
// n has page n; the pages after the thirteen action pages follow.
#include <cstdint>

namespace kx {

enum TGroupAction : uint8_t {
    gaNone = 0,
    gaRename = 1,
    gaCopy = 2,
    gaMove = 3,
    gaChangeClass = 4,
    gaDeleteObjects = 5,
    gaObjectNote = 6,
    gaObjectIcon = 7,
    gaAddProperty = 8,
    gaChangeProperty = 9,
    gaDeleteProperty = 10,
    gaAddRelation = 11,
    gaChangeRelation = 12,
    gaDeleteRelation = 13,
};
inline constexpr int kGroupActionCount = 13;

enum TGroupPage : int {
    gpFirst = 0,
    gpChangeProp2 = 14,
    gpChangeRel2 = 15,
    gpConfirm = 16,
    gpNoProced = 17,
    gpProgress = 18,
    gpFinished = 19,
    gpPageCount = 20,
};

struct TGroupActionInfo {
    const char* ListTextKey;
    int Icon;  // in the data module's action images
};
// By action value 1..13.
const TGroupActionInfo& GroupActionInfo(uint8_t action);

}  // namespace kx
