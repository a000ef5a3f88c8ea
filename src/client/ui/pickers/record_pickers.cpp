/*
 * Each function here ignores its unnamed parameters and returns false at once, without opening a
 * window or sending anything over the connection.
 */
#include "client/ui/pickers/record_pickers.h"

namespace kx {

bool SelectObjectKeyAt(TConnectionRec*, QPoint, TObjectData&, const std::string&, const std::string&,
                       const std::string&) {
    return false;
}

bool SelectPropertyOfClass(TConnectionRec*, QPoint, const TRPL_KEY&, TPropertyData&) { return false; }

bool SelectRelation(TConnectionRec*, const TPickerRect&, const TRPL_KEY&, TRelationData&) { return false; }

}  // namespace kx
