/*
 * Finds, creates and reads the state object that hangs as a direct child under a component, so Qt
 * deletes it together with that component. Values written through Keep come back through KeptValue
 * whatever the case of the name, because both fold it to upper case.
 */
#include "common/ui/components/component_factory_state.h"

#include "common/text/text_case.h"

namespace kx {

TComponentState::TComponentState(QObject* component, std::string className)
    : QObject(component), ClassName(std::move(className)) {
    setObjectName(QString());
}

TComponentState* TComponentState::Of(const QObject* component) {
    return component ? component->findChild<TComponentState*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TComponentState* TComponentState::Ensure(QObject* component, std::string_view className) {
    // The first state wins: a later call returns it unchanged and ignores className.
    if (TComponentState* state = Of(component)) return state;
    auto* state = new TComponentState(component, std::string(className));
    component->setProperty("kxClassName", QString::fromStdString(std::string(className)));
    return state;
}

const TComponentValue* TComponentState::KeptValue(std::string_view name) const {
    const auto it = Kept.find(AsciiUpperCase(name));
    return it == Kept.end() ? nullptr : &it->second;
}

void TComponentState::Keep(std::string_view name, const TComponentValue& value) { Kept[AsciiUpperCase(name)] = value; }

const TComponentProperty* TComponentState::StoredProperty(std::string_view name) const {
    // Stored is a list in stored order, so with duplicate names the first one is returned.
    for (const auto& p : Stored)
        if (SameTextAscii(p.Name, name)) return &p;
    return nullptr;
}

}  // namespace kx
