#pragma once
// The collections of designed controls that the component tree lists under
// them (a list view's columns, a status bar's panels, the virtual tree's
// header columns, a string grid's filter) and what its item actions do to
// them: the control keeps the collection as a stored value.
#include <QObject>

#include <optional>
#include <string>
#include <vector>

#include "common/files/component_text.h"

namespace kx {

// The collection property of a stored class; empty for none.
std::string CollectionPropertyOf(const std::string& className);
// The control's collection; an empty one when it has none stored yet.
TComponentValue CollectionOf(QObject* control, const std::string& property);
// The collection given to the control (and shown by it); false when the
// control takes none.
bool SetCollection(QWidget* root, QObject* control, const std::string& property, const TComponentValue& collection);
// "2 - Cena": the item's index and its display name.
std::string CollectionItemText(const TComponentValue& collection, int index);

// The item operations: each gives the index of the item to focus then, -1 for none.
int AddCollectionItem(TComponentValue& collection);
int DeleteCollectionItems(TComponentValue& collection, std::vector<int> indexes);
int MoveCollectionItem(TComponentValue& collection, int index, int delta);

}  // namespace kx
