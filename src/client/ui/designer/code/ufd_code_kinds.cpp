/*
 * Answers by type code whether a control may be calculated or be a condition source; the control
 * versions map the class name to its code first and give false for null.
 */
#include "client/ui/designer/code/ufd_code_kinds.h"

#include <algorithm>
#include <array>

#include "client/ui/designer/ufd_type_codes.h"
#include "common/files/component_text.h"

namespace kx {

namespace {

constexpr std::array<int, 17> kCalculableCodes = {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 17, 19, 26, 27, 28, 29};

}  // namespace

bool IsCalculableKind(int typeCode) {
    return std::find(kCalculableCodes.begin(), kCalculableCodes.end(), typeCode) != kCalculableCodes.end();
}

// The calculable kinds but label, panel and barcode.
bool IsConditionSourceKind(int typeCode) {
    // Built on the calculable kinds, so a code added to the table becomes a condition source too
    // unless it is excluded here.
    return IsCalculableKind(typeCode) && typeCode != 1 && typeCode != 13 && typeCode != 19;
}

bool IsCalculableControl(const TComponentText* control) {
    return control && IsCalculableKind(TypeCodeOfControlClass(control->ClassName));
}

bool IsConditionSourceControl(const TComponentText* control) {
    return control && IsConditionSourceKind(TypeCodeOfControlClass(control->ClassName));
}

}  // namespace kx
