#include "client/ui/command_form_classes.h"

#include <deque>

#include "client/core/net/oms_request.h"

namespace kx {

namespace {
// A deque: the pointers FindCommandFormClass hands out stay valid.
std::deque<TCommandFormClass>& CommandFormClasses() {
    static std::deque<TCommandFormClass> classes;
    return classes;
}
}  // namespace

void RegisterCommandFormClass(TCommandFormClass formClass) {
    for (const TCommandFormClass& c : CommandFormClasses())
        if (c.ClassName == formClass.ClassName) return;
    CommandFormClasses().push_back(std::move(formClass));
}

const TCommandFormClass* FindCommandFormClass(const TOMS_Request& request) {
    const std::string name = request.GetName();
    for (const TCommandFormClass& c : CommandFormClasses())
        if (c.AcceptsCommand && c.AcceptsCommand(name)) return &c;
    return nullptr;
}

}  // namespace kx
