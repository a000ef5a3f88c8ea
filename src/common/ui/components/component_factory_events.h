#pragma once
// Binding the stored event properties of a component (OnClick = PostChanges)
// to the root's methods of those names.
#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/components/component_factory.h"

namespace kx {

// Binds every stored event of component whose handler the root has (a slot
// or Q_INVOKABLE method, any case, taking nothing or the sender QObject*);
// other events stay unassigned, with a note.
void BindEvents(QObject* root, QObject* component, TComponentNotes& notes);

// The events a component can raise by name: OnClick, OnChange, OnDblClick,
// OnEnter, OnExit.
const std::vector<std::string>& ComponentEventNames();

// Connects the component's event of that name (any case) to call for as long
// as context lives, beside what is connected already; false when the
// component does not raise that event.
bool ConnectComponentEvent(QObject* component, std::string_view event, QObject* context, std::function<void()> call);

}  // namespace kx
