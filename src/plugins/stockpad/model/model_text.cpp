#include "plugins/stockpad/model/model_text.h"

#include "common/logging/errors.h"
#include "common/text/text_case.h"

namespace kx::stockpad {

bool SameUserText(const std::string& a, const std::string& b) {
    try {
        return SameTextUser(a, b);
    } catch (const EKxError&) {
        return a == b;
    }
}

}  // namespace kx::stockpad
