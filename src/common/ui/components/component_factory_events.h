#pragma once
// Binding the stored event properties of a component (OnClick = PostChanges)
// to the root's methods of those names.
#include <QObject>

#include "common/ui/components/component_factory.h"

namespace kx {

// Binds every stored event of component whose handler the root has (a slot
// or Q_INVOKABLE method, any case, taking nothing or the sender QObject*);
// other events stay unassigned, with a note.
void BindEvents(QObject* root, QObject* component, TComponentNotes& notes);

}  // namespace kx
