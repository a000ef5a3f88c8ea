/*
 * Sets the special title on every call; a form already named returns before its caption is looked
 * at, even an empty one.
 */
#include "client/ui/designer/ufd_class_title.h"

#include "client/core/forms/code_gen_buffer.h"

namespace kx {

bool ApplyClassFullName(TBuffer& buffer, const std::string& fullName, std::string& formCaption) {
    buffer.SetSpecialTitle(fullName);
    if (!buffer.Header().Record().Name.empty()) return false;
    buffer.Header().SetName(fullName);
    if (formCaption.empty()) formCaption = fullName;
    return true;
}

}  // namespace kx
