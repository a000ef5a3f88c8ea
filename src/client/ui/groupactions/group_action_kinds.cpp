/*
 * Looks up the text key and icon of a group action in a static table indexed by the action's
 * value, so its rows must keep the order of TGroupAction.
 */
#include "client/ui/groupactions/group_action_kinds.h"

namespace kx {

const TGroupActionInfo& GroupActionInfo(uint8_t action) {
    static const TGroupActionInfo kInfo[kGroupActionCount + 1] = {
        {"", 0},
        {"STR_GROUPRENAMETEXT", 143},
        {"STR_GROUPCOPYTEXT", 78},
        {"STR_GROUPMOVETEXT", 77},
        {"STR_GROUPCHANGECLASSTEXT", 50},
        {"STR_GROUPDELETEOBJECTSTEXT", 22},
        {"STR_GROUPOBJECTSNOTETEXT", 0},
        {"STR_GROUPOBJECTSICONTEXT", 0},
        {"STR_GROUPADDPROPERTYTEXT", 144},
        {"STR_GROUPCHANGEPROPERTYTEXT", 47},
        {"STR_GROUPDELETEPROPERTYTEXT", 145},
        {"STR_GROUPADDRELATIONTEXT", 148},
        {"STR_GROUPCHANGERELATIONTEXT", 48},
        {"STR_GROUPDELETERELATIONTEXT", 149},
    };
    // Row 0 answers for gaNone and for values above 13, giving an empty key and icon 0.
    return kInfo[action <= kGroupActionCount ? action : 0];
}

}  // namespace kx
